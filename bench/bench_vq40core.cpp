// Cost of the patchable synthesizer engine per rendered second, on both render paths, with
// 1 to 32 voices in use (the keyboard plays the first; the rest run their modulators).
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/CVq40Dsp.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 512;

void setUp(CVq40Dsp& dsp, int voices) {
    dsp.SetNumPoly(voices);
    dsp.SetParameter(2, 2);
    dsp.SetParameter(4, 3); // ring modulation: the costliest oscillator pair
    dsp.SetParameter(9, 700);
    dsp.SetParameter(17, 600);
    dsp.SetParameter(19, 500);
    dsp.SetParameter(54, 1); // the signal processor follows the voice
    dsp.NoteOn(0, 57, 100);
}

void BM_Vq40Float(benchmark::State& state) {
    CVq40Dsp dsp(float(kRate), 1);
    setUp(dsp, int(state.range(0)));
    std::vector<float> left(kBlock), right(kBlock);
    float* outs[2] = {left.data(), right.data()};
    for (auto _ : state) {
        dsp.Process(nullptr, outs, kBlock);
        benchmark::DoNotOptimize(left.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
    // Seconds of audio rendered per second of computing.
    state.counters["realtime"] =
        benchmark::Counter(double(kBlock) / kRate, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Vq40Int16(benchmark::State& state) {
    CVq40Dsp dsp(float(kRate), 1);
    setUp(dsp, int(state.range(0)));
    std::vector<short> left(kBlock), right(kBlock);
    short* outs[2] = {left.data(), right.data()};
    for (auto _ : state) {
        dsp.ProcessReplacing(nullptr, outs, kBlock);
        benchmark::DoNotOptimize(left.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
    state.counters["realtime"] =
        benchmark::Counter(double(kBlock) / kRate, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_Vq40Float)->Arg(1)->Arg(4)->Arg(8)->Arg(32);
BENCHMARK(BM_Vq40Int16)->Arg(1)->Arg(4)->Arg(8)->Arg(32);

} // namespace
