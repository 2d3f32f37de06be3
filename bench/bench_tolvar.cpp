// Real-time factor and worst block time of the sample player with its six pads sounding
// at once: every pad loops a stereo phrase through its time-stretcher at one stretch
// factor and one pitch, rendered in 512-frame host blocks at the engine rate; the same with
// every pad on the send bus through "Tape 3" and the effect slot; and the cost per frame of
// each lo-fi unit with its preset; and the worst 64-frame block while the six pads are
// struck together again and again.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "PadBlockLoop.h"
#include "TolvarAUv3/Chorus.h"
#include "TolvarAUv3/Compressor.h"
#include "TolvarAUv3/Decimator.h"
#include "TolvarAUv3/Isolator.h"
#include "TolvarAUv3/ParametricEQ.h"
#include "TolvarAUv3/TolvarLofiTypes.h"
#include "TolvarAUv3/TolvarPlugin.h"
#include "audiofile/AudioFileEncoder.h"
#include "foundation/Containers.h"
#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikPath.h"
#include "samples/ListItem.h"

namespace {

using velmar::sorvik::plugin::tolvar::TolvarPlugin;
namespace pad = velmar::tarnvex::pad;

// The processor behind the shared block loop.
struct Processor {
    TolvarPlugin& plugin;
    void process(velmar::pelk::ProcessDataStructure<float>& data) { plugin.process2(data); }
};

// Two seconds of a stereo chord with a decaying click every half second.
std::string writePhrase() {
    namespace fs = std::filesystem;
    const fs::path scratch = fs::temp_directory_path() / "sorvik-bench-tolvar";
    fs::create_directories(scratch);
    fnd::Containers::setRoot(scratch.string());
    const std::string documents = SorvikPath::GetDirectoryForKey(nsSorvikDirectory_UserSample);
    fs::create_directories(documents);
    const int frames = 88200;
    std::vector<float> pcm(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const double t = i / 44100.0;
        const double click = std::exp(-double(i % 22050) / 300.0) * std::sin(2.0 * M_PI * 1800.0 * t);
        pcm[size_t(2 * i)] = float(0.2 * std::sin(2.0 * M_PI * 220.0 * t) +
                                   0.1 * std::sin(2.0 * M_PI * 330.0 * t) + 0.3 * click);
        pcm[size_t(2 * i + 1)] = float(0.2 * std::sin(2.0 * M_PI * 277.0 * t) + 0.3 * click);
    }
    af::encodeAudioFile(documents + "/phrase.wav", "pcm_s16le", 44100, 2, pcm);
    return "phrase.wav";
}

// Six pads looping the phrase at a stretch factor and pitch; odd pads (or all) on the send bus.
void setUpPads(TolvarPlugin& plugin, const std::string& name, double factor, float pitch, bool allSent) {
    // The ratio is Bpm / tempo: a phrase at 120 BPM under a host at 120 / factor.
    const float bpm = 120.0f;
    plugin.setTempo(float(bpm / factor));
    plugin.setParameter(TolvarPlugin::kOutputLevel, 101.0f / 127.0f);
    const uint64_t id = velmar::pelk::ListItem::identifierFor(2, name);
    for (int p = 0; p < pad::kPads; ++p) {
        const int base = p * pad::kParameters;
        for (int n = 1; n < pad::kParameters; ++n)
            plugin.setParameter(base + n, velmar::tarnvex::tolvarParameter(n).defaultValue);
        plugin.setParameter(base + pad::kBpm, bpm);
        plugin.setParameter(base + pad::kPitch, pitch);
        plugin.setParameter(base + pad::kLevel, 110.0f);
        plugin.setParameter(base + pad::kEffectOn, allSent || p % 2 ? 1.0f : 0.0f);
        plugin.setIdParameter(base, id);
    }
}

// range(0): stretch factor x 10; range(1): pitch in semitones.
void BM_TolvarSixPads(benchmark::State& state) {
    const double factor = double(state.range(0)) / 10.0;
    // The phrase is written before the processor's catalogue lists the sample folders.
    const std::string name = writePhrase();
    TolvarPlugin::DspActivity.store(true);
    TolvarPlugin plugin("Tolvar");
    setUpPads(plugin, name, factor, float(state.range(1)), false);
    Processor processor{plugin};
    // Struck once; the loops keep every pad sounding.
    pad_bench::renderBlocks(state, processor, 41, [](uint64_t block, uint32_t) { return block == 0; });
    state.counters["stretch"] = factor;
}

// Six stereo pads at factor 1, all on the send bus through "Tape 3" and the effect slot
// (a hall reverb).
void BM_TolvarSixPadsTape3AndEffect(benchmark::State& state) {
    const std::string name = writePhrase();
    TolvarPlugin::DspActivity.store(true);
    TolvarPlugin plugin("Tolvar");
    setUpPads(plugin, name, 1.0, 0.0f, true);
    plugin.prepareParameter(TolvarPlugin::kEffectType, 15.0f / 29.0f);
    plugin.setParameter(TolvarPlugin::kEffectType, 15.0f / 29.0f);
    plugin.setParameter(TolvarPlugin::kLofiType, 5.0f / 7.0f);
    plugin.setParameter(TolvarPlugin::kFxRouting, 1.0f);
    Processor processor{plugin};
    pad_bench::renderBlocks(state, processor, 41, [](uint64_t block, uint32_t) { return block == 0; });
}

// Six pads struck together four times a second in 64-frame blocks (the smallest block a host
// asks for in real time), the first strike an eighth of a second in, once the samples have
// loaded: the strike's block is the worst one. range(0): stretch factor x 10;
// range(1): pitch in semitones. "worst_of_budget" is the worst block's share of 64 frames
// (wall clock), "worst_cpu_of_budget" the same in CPU time.
void BM_TolvarSixPadsStruck64(benchmark::State& state) {
    const double factor = double(state.range(0)) / 10.0;
    const std::string name = writePhrase();
    TolvarPlugin::DspActivity.store(true);
    TolvarPlugin plugin("Tolvar");
    setUpPads(plugin, name, factor, float(state.range(1)), false);
    Processor processor{plugin};
    std::vector<velmar::pelk::MidiMessage> notes;
    for (uint8_t n = 36; n <= 41; ++n)
        notes.emplace_back(uint8_t(0x90), n, uint8_t(100), 0);
    constexpr uint32_t kFrames = 64;
    pad_bench::renderBlocks(
        state, processor, notes,
        [](uint64_t block, uint32_t perSecond) { return block % (perSecond / 4) == perSecond / 8; }, kFrames);
    const double budgetMs = 1000.0 * kFrames / pad_bench::kRate;
    state.counters["worst_of_budget"] = state.counters["worst_block_ms"] / budgetMs;
    state.counters["worst_cpu_of_budget"] = state.counters["worst_block_cpu_ms"] / budgetMs;
}

// One lo-fi unit with the preset of a type, per frame of a stereo signal.
template <class Unit>
void BM_TolvarLofiUnit(benchmark::State& state) {
    namespace lofi = velmar::sorvik::plugin::tolvar::lofi;
    const int type = int(state.range(0)), kind = int(state.range(1));
    Unit unit(44100.0f);
    unit.prepareToPlay();
    for (int j = 0; j < lofi::kKindParameters[kind]; ++j)
        unit.setParameter(unsigned(j), lofi::getSingleFxParameter(kind, type, j));
    std::vector<float> signal(4096);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = 0.5f * std::sin(float(i) * 0.031f) + 0.2f * std::sin(float(i) * 0.37f);
    size_t i = 0;
    for (auto _ : state) {
        float frame[2] = {signal[i & 4095], signal[(i + 7) & 4095]};
        unit.processSample(frame);
        benchmark::DoNotOptimize(frame);
        ++i;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

BENCHMARK(BM_TolvarSixPadsTape3AndEffect)->Unit(benchmark::kMicrosecond);
// Arguments: the lo-fi type whose preset is used, and the unit kind.
BENCHMARK_TEMPLATE(BM_TolvarLofiUnit, velmar::tarnvex::NoEffect)->Args({0, 0});
BENCHMARK_TEMPLATE(BM_TolvarLofiUnit, velmar::tarnvex::Chorus)->Args({5, 1});
BENCHMARK_TEMPLATE(BM_TolvarLofiUnit, velmar::tarnvex::Decimator)->Args({5, 2});
BENCHMARK_TEMPLATE(BM_TolvarLofiUnit, velmar::tarnvex::Isolator)->Args({5, 3});
BENCHMARK_TEMPLATE(BM_TolvarLofiUnit, velmar::tarnvex::ParametricEQ)->Args({6, 4});
BENCHMARK_TEMPLATE(BM_TolvarLofiUnit, velmar::tarnvex::Compressor)->Args({6, 5});

BENCHMARK(BM_TolvarSixPads)
    ->ArgsProduct({{5, 10, 20, 120}, {-12, 12}})
    ->ArgNames({"factor_x10", "pitch"})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_TolvarSixPadsStruck64)
    ->Args({10, 0})
    ->Args({10, 7})
    ->Args({15, 0})
    ->ArgNames({"factor_x10", "pitch"})
    ->Iterations(44100 / 64 * 10)
    ->Unit(benchmark::kMicrosecond);

} // namespace
