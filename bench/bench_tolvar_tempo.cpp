// Tempo estimation of a user sample: 30 s and 180 s of a drum loop at 44.1 and 48 kHz.
// When the 180 s case takes more than about 0.2 s the editor estimates on a worker queue.
#include <benchmark/benchmark.h>

#include <vector>

#include "BeatMaterial.h"
#include "TolvarAUv3/beattrack/TolvarBeatTrack.h"

namespace {

void BM_TolvarTempoEstimate(benchmark::State& state) {
    const double seconds = double(state.range(0));
    const double rate = double(state.range(1));
    const auto signal = beat_material::make(beat_material::Kind::kDrums, 120.0, seconds * 2.0, rate);
    velmar::sorvik::plugin::tolvar::TolvarBeatTrack track;
    for (auto _ : state) {
        track.ComputeBPM(signal.data(), uint32_t(signal.size()), rate);
        benchmark::DoNotOptimize(track.m_BPM);
    }
    state.counters["bpm"] = track.m_BPM;
}
BENCHMARK(BM_TolvarTempoEstimate)->Args({30, 44100})->Args({30, 48000})->Args({180, 44100})->Args({180, 48000})
    ->Unit(benchmark::kMillisecond);

} // namespace
