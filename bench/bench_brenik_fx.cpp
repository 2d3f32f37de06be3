// Cost of the wave-sequence multi-effect rack per 32-frame block, for each type in
// slot 0 (parallel routing, slot 1 "No Effect"), with steady noise on all four inputs.
#include "AllocationCounter.h"

#include "fx/BrenikFx.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kFrames = 32;

void BM_BrenikFxBlock(benchmark::State& state) {
    const int type = int(state.range(0));
    auto fx = std::make_unique<BrenikFx>();
    fx->SetParameter(2, 0, type, 0);
    std::array<std::vector<float>, 4> inBuf, outBuf;
    std::array<float*, 4> in{}, out{};
    uint32_t seed = 1;
    for (int c = 0; c < 4; ++c) {
        inBuf[c].resize(kFrames);
        outBuf[c].resize(kFrames);
        in[c] = inBuf[c].data();
        out[c] = outBuf[c].data();
    }
    const auto fill = [&] {
        for (auto& b : inBuf)
            for (float& x : b) {
                seed = seed * 1664525u + 1013904223u;
                x = 0.5f * float(int32_t(seed)) / 2147483648.0f;
            }
    };
    for (int i = 0; i < 200; ++i) {
        fill();
        fx->processReplacing(in.data(), out.data(), kFrames);
    }
    const uint64_t allocations = benchAllocations();
    for (auto _ : state) {
        fill();
        fx->processReplacing(in.data(), out.data(), kFrames);
        benchmark::DoNotOptimize(outBuf[0].data());
    }
    state.counters["allocations"] = double(benchAllocations() - allocations);
    state.SetLabel(BrenikFx::sm_aFxName[type]);
}

} // namespace

// "No Effect" and every type.
BENCHMARK(BM_BrenikFxBlock)->DenseRange(0, BrenikFx::kNumTypes - 1)->Unit(benchmark::kMicrosecond);
