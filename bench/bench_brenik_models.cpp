// Cost of the guitar model library in 32-frame blocks, the engine's sub-block size: each
// amp model, each cabinet model, and the whole effect board with every stage on. The time
// per iteration is the time of one block; allocations in the steady state must stay at 0.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "models/BrenikEffectBoard.h"
#include "models/CQRFXAmpModels.h"
#include "models/CQRFXCabModels.h"

namespace {

constexpr int kBlock = 32;

std::vector<float> Phrase() {
    std::vector<float> v(4096);
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = float(0.4 * std::sin(0.028 * double(i)) + 0.2 * std::sin(0.19 * double(i)));
    return v;
}

// Runs a mono model over successive 32-frame pieces of a phrase.
template <typename Model> void MonoBlocks(benchmark::State& state, Model& model, const char* label) {
    const std::vector<float> source = Phrase();
    std::vector<float> in(kBlock), out(kBlock);
    size_t pos = 0;
    float* i[1] = {in.data()};
    float* o[1] = {out.data()};
    state.SetLabel(label);
    const uint64_t before = benchAllocations();
    for (auto _ : state) {
        std::copy(source.begin() + long(pos), source.begin() + long(pos + kBlock), in.begin());
        pos = (pos + kBlock) % source.size();
        model.processReplacing(i, o, kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["allocations"] = double(benchAllocations() - before);
    state.SetItemsProcessed(state.iterations() * kBlock);
}

void BM_BrenikAmpBlock(benchmark::State& state) {
    using namespace velmar::tallock::amp;
    const AmpModel model = AmpModel(state.range(0));
    CQRFXAmpModelVst amp(nullptr, model);
    MonoBlocks(state, amp, AmpModelDataOf(model).displayName);
}
BENCHMARK(BM_BrenikAmpBlock)
    ->DenseRange(0, int(velmar::tallock::amp::AmpModel::Count) - 1)
    ->Unit(benchmark::kMicrosecond);

void BM_BrenikCabinetBlock(benchmark::State& state) {
    using namespace velmar::tallock::cabinet;
    const CabModel model = CabModel(state.range(0));
    CQRFXCabModelVst cab(nullptr, model);
    MonoBlocks(state, cab, CabModelDataOf(model).displayName);
}
BENCHMARK(BM_BrenikCabinetBlock)
    ->DenseRange(0, int(velmar::tallock::cabinet::CabModel::Count) - 1)
    ->Unit(benchmark::kMicrosecond);

// The whole board: an amp with its cabinet and all five stages on.
void BM_BrenikEffectBoardBlock(benchmark::State& state) {
    auto board = std::make_unique<BrenikEffectBoard>();
    board->SetFloatParameter(0, 7.5f / 21.0f, 0);
    board->SetFloatParameter(2, 0.6f, 0);
    const std::vector<float> source = Phrase();
    std::vector<float> l(kBlock), r(kBlock), ol(kBlock), orr(kBlock);
    float* in[2] = {l.data(), r.data()};
    float* out[2] = {ol.data(), orr.data()};
    size_t pos = 0;
    const uint64_t before = benchAllocations();
    for (auto _ : state) {
        std::copy(source.begin() + long(pos), source.begin() + long(pos + kBlock), l.begin());
        std::copy(source.begin() + long(pos), source.begin() + long(pos + kBlock), r.begin());
        pos = (pos + kBlock) % source.size();
        board->ProcessReplacing(in, out, kBlock);
        benchmark::DoNotOptimize(ol.data());
    }
    state.counters["allocations"] = double(benchAllocations() - before);
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_BrenikEffectBoardBlock)->Unit(benchmark::kMicrosecond);

} // namespace
