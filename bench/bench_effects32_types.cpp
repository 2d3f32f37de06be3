// Cost per stereo frame of every effect type of the 32-bit synthesizers' slot
// library at its parameter defaults, on 512-frame blocks of a busy signal, and
// of a whole slot of each library (the 16-bit slot host beside the 32-bit one)
// so the figures compare with the 16-bit effects' benchmarks.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/CadrixFxSlotTable.h"
#include "effects/CadrixMultiEffector.h"
#include "effects32/Q53710FxMemoryManager.h"
#include "effects32/Q53710FxMultiEffector.h"

namespace {

using namespace velmar::VstXEffect;

constexpr uint32_t kFrames = 512;

std::vector<int16_t> busySignal() {
    std::vector<int16_t> source(kFrames);
    for (uint32_t i = 0; i < kFrames; ++i)
        source[i] = static_cast<int16_t>(20000 * std::sin(0.05 * i) + 4000 * std::sin(1.3 * i));
    return source;
}

void BM_Effect32(benchmark::State& state) {
    Q53710FxMemoryManager memory;
    std::unique_ptr<Q53710FxEffector> fx =
        Q53710FxMultiEffector::createEffect(static_cast<Q34150EffectTypes>(state.range(0)));
    memory.addMemoryUser(fx.get());
    for (int32_t id = 1; id <= fx->getNumParameter(); ++id)
        fx->SetParameter(id, fx->getParameterDescription(id)->defaultValue);
    fx->SetTempo(1200);
    fx->Reset();
    state.SetLabel(fx->getName());
    const std::vector<int16_t> source = busySignal();
    std::vector<int16_t> left(kFrames), right(kFrames);
    int16_t* io[] = {left.data(), right.data()};
    for (auto _ : state) {
        left = source;
        right = source;
        fx->Process(io, kFrames);
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

// A whole 32-bit slot with the default type set, at FxType index range(0).
void BM_Slot32(benchmark::State& state) {
    Q53710FxMultiEffector slot;
    slot.SetTempo(1200);
    slot.Reset();
    slot.SetParameter(0, static_cast<int32_t>(state.range(0)));
    state.SetLabel(slot.getValueExpression(0, static_cast<int32_t>(state.range(0))));
    const std::vector<int16_t> source = busySignal();
    std::vector<int32_t> left(kFrames), right(kFrames);
    int32_t* io[] = {left.data(), right.data()};
    for (auto _ : state) {
        left.assign(source.begin(), source.end());
        right.assign(source.begin(), source.end());
        slot.Process(io, kFrames);
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

// The 16-bit slot host at slot id range(0), for comparison.
void BM_Slot16(benchmark::State& state) {
    using velmar::sorvik::plugin::cadrix::effects::CadrixMultiEffector;
    CadrixMultiEffector slot;
    int32_t type = static_cast<int32_t>(state.range(0));
    slot.getParameterIF()->setParameter(0, type);
    slot.SetTempo(1200);
    state.SetLabel(velmar::sorvik::plugin::cadrix::effects::CadrixFxSlotTable::slot(type)->name);
    const std::vector<int16_t> source = busySignal();
    std::vector<int16_t> left(kFrames), right(kFrames);
    for (auto _ : state) {
        left = source;
        right = source;
        slot.ProcessReplacing(left.data(), right.data(), kFrames);
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

BENCHMARK(BM_Effect32)->DenseRange(0, 24);
BENCHMARK(BM_Slot32)->Arg(0)->Arg(1)->Arg(2)->Arg(14)->Arg(18);
BENCHMARK(BM_Slot16)->Arg(0)->Arg(13)->Arg(14)->Arg(15);

} // namespace
