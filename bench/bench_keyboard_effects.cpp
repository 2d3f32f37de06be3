// Cost of the keyboard effects: each type of a full slot (group mask 63) playing one second
// of stereo audio through the slot in 512-frame blocks, and a slot switching between two
// types (an 8 ms crossfade running both). Allocations in the steady state are counted; they
// must stay at zero.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "pellux/effect/MultiEffector.h"
#include "pellux/effect/MultiEffectorParam.h"

namespace {

using velmar::pellux::effect::MultiEffector;
using velmar::pellux::effect::MultiEffectorParam;

constexpr unsigned kBlock = 512;
constexpr unsigned kSecond = 44100;

struct Signal {
    std::vector<float> left, right;
    Signal() : left(kSecond), right(kSecond) {
        for (unsigned i = 0; i < kSecond; ++i) {
            left[i] = float(0.3 * std::sin(0.031 * i) + 0.1 * std::sin(0.47 * i));
            right[i] = float(0.3 * std::sin(0.029 * i) + 0.1 * std::sin(0.51 * i));
        }
    }
};

void Play(MultiEffector& slot, Signal& s) {
    for (unsigned done = 0; done < kSecond; done += kBlock) {
        const unsigned n = std::min(kBlock, kSecond - done);
        float* io[2] = {s.left.data() + done, s.right.data() + done};
        slot.ProcessReplacing(io, n);
    }
}

std::unique_ptr<MultiEffector> SlotWith(int type) {
    auto slot = std::make_unique<MultiEffector>(63);
    for (int id = 2; id < 12; ++id) {
        int v = type == 4 && id == 5 ? 0 : 100;
        slot->getParameterIF()->setParameter(id, v);
    }
    slot->getParameterIF()->setParameter(0, type);
    slot->SetTempo(1200);
    slot->Reset();
    return slot;
}

// One second of stereo audio through a type; the label is the type's name.
void BM_KeyboardEffectSecond(benchmark::State& state) {
    const int type = int(state.range(0));
    auto slot = SlotWith(type);
    state.SetLabel(MultiEffectorParam::TypeName(type));
    Signal source;
    Signal s = source;
    Play(*slot, s); // the first switch and its crossfade
    const uint64_t before = benchAllocations();
    for (auto _ : state) {
        state.PauseTiming();
        s = source;
        state.ResumeTiming();
        Play(*slot, s);
        benchmark::DoNotOptimize(s.left.data());
    }
    state.counters["allocations"] = double(benchAllocations() - before);
    state.SetItemsProcessed(state.iterations() * kSecond);
}
BENCHMARK(BM_KeyboardEffectSecond)->DenseRange(0, MultiEffector::kTypeCount - 1)->Unit(benchmark::kMicrosecond);

// A switch every 512-frame block between the organ effect and the electric-piano chorus: the
// cost of running two effects in a crossfade, and of resetting the incoming one.
void BM_KeyboardEffectCrossfade(benchmark::State& state) {
    auto slot = SlotWith(3);
    Signal source;
    std::vector<float> left(source.left.begin(), source.left.begin() + kBlock);
    std::vector<float> right(source.right.begin(), source.right.begin() + kBlock);
    int type = 3;
    const uint64_t before = benchAllocations();
    for (auto _ : state) {
        type = type == 3 ? 19 : 3;
        slot->SetParameter(0, type);
        float* io[2] = {left.data(), right.data()};
        slot->ProcessReplacing(io, kBlock);
        benchmark::DoNotOptimize(left.data());
    }
    state.counters["allocations"] = double(benchAllocations() - before);
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_KeyboardEffectCrossfade)->Unit(benchmark::kMicrosecond);

} // namespace
