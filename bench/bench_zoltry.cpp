// The workstation framework: cost per host frame of its rate converter (31,250 Hz engine
// to 44.1 and 48 kHz, stereo) beside libsoxr at its high-quality recipe, and the
// real-time factor of CQ9Vst::processReplacing at host blocks of 64, 256 and 1,024.
// The render factor plays 16 held voices of the tone generator over a small looped sample
// set (the host's factory loading is not built yet, so part 0 is switched on directly).

#include <benchmark/benchmark.h>
#include <soxr.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "app/CQ9Vst.h"
#include "lib/CFsConvListener.h"
#include "lib/CFsConverter.h"
#include "ZoltryFixtures.h"

namespace {

constexpr double kEngineRate = 31250.0;

// Engine stand-in: a 1 kHz sine at the engine rate in every channel.
struct SineEngine : velmar::q9lib::CFsConvListener {
    double phase = 0.0;
    void OnFsConvProcess(float**, float**, int) override {}
    void OnFsConvProcessReplacing(float**, float** out, int n) override {
        for (int i = 0; i < n; ++i) {
            const float v = float(0.5 * std::sin(phase));
            phase += 2.0 * std::numbers::pi * 1000.0 / kEngineRate;
            out[0][i] = v;
            out[1][i] = v;
        }
    }
    int OnFsConvProcessEvents(VstEvents*) override { return 1; }
    void OnFsConvSetSampleRate(float) override {}
    void OnFsConvSetBlockSize(int) override {}
    void OnFsConvMidiEvent(unsigned, int) override {}
    void OnFsConvBeginProcess(float**) override {}
    void OnFsConvInitialDelayChanged(int) override {}
};

void BM_ZoltryConverter(benchmark::State& state) {
    const float rate = float(state.range(0));
    SineEngine engine;
    velmar::q9lib::CFsConverter converter(&engine);
    converter.SetNumProcessedChannels(2);
    converter.setSampleRate(rate);
    converter.setBlockSize(512);
    std::vector<float> left(512), right(512);
    float* out[2] = {left.data(), right.data()};
    for (auto _ : state) {
        converter.processReplacing(nullptr, out, 512);
        benchmark::DoNotOptimize(left.data());
    }
    state.SetItemsProcessed(state.iterations() * 512);
    state.counters["ns_per_frame"] =
        benchmark::Counter(double(state.iterations()) * 512, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ZoltryConverter)->Arg(44100)->Arg(48000);

void BM_SoxrBesideZoltry(benchmark::State& state) {
    const double rate = double(state.range(0));
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_S, SOXR_FLOAT32_S);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    soxr_error_t error = nullptr;
    soxr_t soxr = soxr_create(kEngineRate, rate, 2, &error, &io, &quality, nullptr);
    const size_t in = size_t(512 * kEngineRate / rate) + 1;
    std::vector<float> source(in);
    for (size_t i = 0; i < in; ++i)
        source[i] = float(0.5 * std::sin(2.0 * std::numbers::pi * 1000.0 * double(i) / kEngineRate));
    std::vector<float> left(2048), right(2048);
    for (auto _ : state) {
        const float* ins[2] = {source.data(), source.data()};
        float* outs[2] = {left.data(), right.data()};
        size_t used = 0, produced = 0;
        soxr_process(soxr, ins, in, &used, outs, left.size(), &produced);
        benchmark::DoNotOptimize(produced);
    }
    soxr_delete(soxr);
    state.SetItemsProcessed(state.iterations() * 512);
    state.counters["ns_per_frame"] =
        benchmark::Counter(double(state.iterations()) * 512, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SoxrBesideZoltry)->Arg(44100)->Arg(48000);

void BM_ZoltryProcessReplacing(benchmark::State& state) {
    const int rate = int(state.range(0)), block = int(state.range(1));
    static zoltry_test::SineSampleSet samples;
    velmar::q9app::CQ9Vst vst(nullptr);
    if (!vst.Initialize()) {
        state.SkipWithError("the plug-in object did not initialise");
        return;
    }
    vst.setSampleRate(float(rate));
    vst.setBlockSize(block);
    vst.resume();
    velmar::q9app::CQ9Host& host = *vst.GetHost();
    host.GetTgData().timbre[0].channel = 0;
    host.GetTgData().timbre[0].busAB = 1;
    for (int k = 0; k < 16; ++k)
        host.MidiInProc(0x90, uint8_t(48 + 2 * k), 100, 0);
    std::vector<float> left(static_cast<size_t>(block)), right(static_cast<size_t>(block));
    float* out[2] = {left.data(), right.data()};
    for (auto _ : state) {
        vst.processReplacing(nullptr, out, block);
        benchmark::DoNotOptimize(left.data());
    }
    const double seconds = double(state.iterations()) * block / rate;
    state.counters["realtime_factor"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
    int voices = 0;
    for (int v = 0; v < velmar::q9app::CQ9TG::kMaxVoices; ++v)
        voices += host.GetToneGenerator().LaneActive(v);
    state.counters["voices"] = voices;
}
BENCHMARK(BM_ZoltryProcessReplacing)
    ->Args({44100, 64})->Args({44100, 256})->Args({44100, 1024})
    ->Args({48000, 64})->Args({48000, 256})->Args({48000, 1024});

} // namespace
