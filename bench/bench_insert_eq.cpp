// Cost per stereo frame of the insert EQ with all three stages active, and of a parameter
// change (the coefficient recomputation the owner triggers from automation).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "effects/InsertEQ.h"

namespace {

using velmar::plugin::InsertEQ;

void configure(InsertEQ& eq) {
    const float values[][2] = {{12, 1},   {13, 0},   {0, 0.1f}, {4, 0.2f},  {8, 0.8f}, {1, 0.25f},
                               {5, 0.1f}, {9, 0.2f}, {3, 0.6f}, {7, 0.15f}, {11, 0.7f}};
    for (const auto& v : values)
        eq.setParameter(static_cast<int>(v[0]), v[1]);
}

void BM_InsertEQProcess(benchmark::State& state) {
    const auto frames = static_cast<uint32_t>(state.range(0));
    std::vector<float> left(frames), right(frames);
    for (uint32_t i = 0; i < frames; ++i)
        left[i] = right[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
    InsertEQ eq;
    configure(eq);
    float* io[] = {left.data(), right.data()};
    for (auto _ : state) {
        eq.process(io, io, frames, 2);
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_InsertEQProcess)->Arg(64)->Arg(512)->Arg(2048);

void BM_InsertEQParameterChange(benchmark::State& state) {
    InsertEQ eq;
    configure(eq);
    float x = 0.0f;
    for (auto _ : state) {
        eq.setParameter(8, x); // band 1 gain: low-shelf recomputation
        x = x < 1.0f ? x + 0.001f : 0.0f;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_InsertEQParameterChange);

} // namespace
