// Tempo estimation of a user sample: 30 s and 180 s of a drum loop at 120 BPM, at 44.1 and
// 48 kHz. Every iteration is a whole estimate, checked against the loop's tempo. When the
// 180 s case takes more than about 0.2 s the editor estimates on a worker queue.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "BeatMaterial.h"
#include "TolvarAUv3/beattrack/TolvarBeatTrack.h"

namespace {

constexpr double kTempo = 120.0;

void BM_TolvarTempoEstimate(benchmark::State& state) {
    const double seconds = double(state.range(0));
    const double rate = double(state.range(1));
    const auto signal = beat_material::make(beat_material::Kind::kDrums, kTempo, seconds * kTempo / 60.0, rate);
    velmar::sorvik::plugin::tolvar::TolvarBeatTrack track;
    float bpm = 0.0f;
    for (auto _ : state) {
        track.ComputeBPM(signal.data(), uint32_t(signal.size()), rate);
        // A copy through the read-only overload: gcc 12 compiles the read-write one
        // ("+m,r") on a member an out-of-line call has just written by storing back the
        // value from before the call, which turned every estimate into 0.
        bpm = track.m_BPM;
        benchmark::DoNotOptimize(static_cast<const float&>(bpm));
    }
    state.counters["bpm"] = bpm;
    if (!(std::fabs(double(bpm) - kTempo) <= 1.0))
        state.SkipWithError(("estimated " + std::to_string(bpm) + " BPM, not within 1 of 120").c_str());
}
BENCHMARK(BM_TolvarTempoEstimate)->Args({30, 44100})->Args({30, 48000})->Args({180, 44100})->Args({180, 48000})
    ->Unit(benchmark::kMillisecond);

} // namespace
