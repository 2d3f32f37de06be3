// Cost of each Saltrim effect algorithm: one algorithm at its default parameters
// processing a stereo tone in place at 48 kHz in 512-frame blocks. The counter
// "rtf" is the real-time factor (audio seconds per second of processing); "allocations" counts
// the heap allocations made while processing (which must be 0).

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "effects/Q7240FxFactory.h"
#include "effects/Q7240FxVst.h"

namespace {

constexpr int kFrames = 512;
constexpr float kRate = 48000.0f;

void BM_SR4Effect(benchmark::State& state) {
    const int slot = int(state.range(0));
    std::unique_ptr<CQ7240FxDsp> dsp(Q7240CreateFxDsp(slot, nullptr, 4));
    if (!dsp)
        dsp = std::make_unique<CFx000Dsp>(nullptr, 4);
    dsp->OnFxChanged();
    dsp->SetSampleRate(kRate);
    dsp->SetHostBpm(120.0f, 0);
    for (int i = 0; i < 64; ++i)
        if (i != 15)
            dsp->SetParameter(i, dsp->GetParameterDefault(i), 0);
    std::vector<float> l(kFrames), r(kFrames);
    double phase = 0.0;
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kFrames; ++i) {
            l[size_t(i)] = 0.4f * float(std::sin(phase));
            r[size_t(i)] = -l[size_t(i)];
            phase += 2.0 * M_PI * 220.0 / double(kRate);
        }
        state.ResumeTiming();
        float* io[2] = {l.data(), r.data()};
        const long before = benchAllocations();
        dsp->ProcessReplacing(io, io, kFrames);
        allocations += benchAllocations() - before;
        benchmark::DoNotOptimize(l.data());
    }
    state.SetLabel(CQ7240FxVst::sm_asFxName[slot]);
    state.counters["allocations"] = double(allocations);
    state.counters["rtf"] =
        benchmark::Counter(double(state.iterations()) * kFrames / kRate, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_SR4Effect)->DenseRange(0, CQ7240FxVst::kNumTypes - 1);
