// The workstation framework: cost per host frame of its rate converter (31,250 Hz engine
// to 44.1 and 48 kHz, stereo) beside libsoxr at its high-quality recipe; the real-time
// factor of CQ9Vst::processReplacing at 44.1 and 48 kHz and host blocks of 64, 256 and
// 1,024 on the factory set (sixteen voices of a double program with both insert effects,
// an eight-part combination with insert effects on every part and the master chorus and
// reverb), with the allocations of its render calls; the latencies of saving and
// restoring the whole state and of loading a program.

#include <benchmark/benchmark.h>
#include <soxr.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "ZoltryFixtures.h"
#include "app/CQ9Host.h"
#include "app/CQ9Vst.h"
#include "app/Q9Preset.h"
#include "lib/CFsConvListener.h"
#include "lib/CFsConverter.h"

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
    state.counters["ns_per_frame"] = benchmark::Counter(
        double(state.iterations()) * 512, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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
    state.counters["ns_per_frame"] = benchmark::Counter(
        double(state.iterations()) * 512, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SoxrBesideZoltry)->Arg(44100)->Arg(48000);

// A plug-in object over the generated factory set in the process's own container, built
// as the processor builds it, with a factory sound loaded and notes held.
class FactoryEngine {
public:
    FactoryEngine(int rate, int block) : vst_(nullptr), left_(size_t(block)), right_(size_t(block)) {
        zoltry_test::InstallFactoryFilesOnce();
        ok_ = vst_.Initialize();
        if (!ok_)
            return;
        vst_.setSampleRate(float(rate));
        vst_.setBlockSize(block);
        vst_.resume();
        host().SetPreLoadData();
        ok_ = host().GetPreset() && host().GetPreset()->IsLoaded();
    }
    bool ok() const { return ok_; }
    velmar::q9app::CQ9Host& host() { return *vst_.GetHost(); }
    // The number of the slot's program or combination named `name`, or -1.
    int Find(int slot, const char* name, bool combination) {
        const int count = combination ? velmar::q9app::Q9Preset::GetCombinationCount(slot)
                                      : velmar::q9app::Q9Preset::GetProgramCount(slot);
        const velmar::q9app::Q9Preset& preset = *host().GetPreset();
        for (int n = 0; n < count; ++n) {
            const auto* record = reinterpret_cast<const char*>(
                combination ? preset.GetCombinationPointer(slot, n) : preset.GetProgramPointer(slot, n));
            if (record && std::string(record, ::strnlen(record, 13)) == name)
                return n;
        }
        return -1;
    }
    void Hold(std::initializer_list<int> keys) {
        for (int key : keys)
            host().MidiInProc(0x90, uint8_t(key), 100, 0);
    }
    void Render() {
        float* out[2] = {left_.data(), right_.data()};
        vst_.processReplacing(nullptr, out, int(left_.size()));
        benchmark::DoNotOptimize(left_.data());
    }
    int Voices() {
        int voices = 0;
        for (int v = 0; v < velmar::q9app::CQ9TG::kMaxVoices; ++v)
            voices += host().GetToneGenerator().LaneActive(v);
        return voices;
    }

private:
    velmar::q9app::CQ9Vst vst_;
    bool ok_ = false;
    std::vector<float> left_, right_;
};

// Renders the held sound: the real-time factor and the allocations of the render calls,
// which must be none once the notes sound.
void RenderHeld(benchmark::State& state, FactoryEngine& engine, int rate, int block) {
    for (int k = 0; k < 64; ++k)
        engine.Render();
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = benchAllocations();
        engine.Render();
        allocations += benchAllocations() - before;
    }
    const double seconds = double(state.iterations()) * block / rate;
    state.counters["realtime_factor"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
    state.counters["voices"] = engine.Voices();
    state.counters["allocations"] = double(allocations);
}

// Both host rates, each with host blocks of 64, 256 and 1,024 frames.
void HostRatesAndBlocks(benchmark::internal::Benchmark* b) {
    for (const int rate : {44100, 48000})
        for (const int block : {64, 256, 1024})
            b->Args({rate, block});
}

// Eight held notes of a double program (sixteen voices) with both insert effects on.
void BM_ZoltryDoubleProgram(benchmark::State& state) {
    const int rate = int(state.range(0)), block = int(state.range(1));
    FactoryEngine engine(rate, block);
    const int strings = engine.ok() ? engine.Find(21, "Strings", false) : -1;
    if (strings < 0) {
        state.SkipWithError("the factory set is missing");
        return;
    }
    engine.host().LoadProgram(0, 21, strings, false);
    engine.Hold({48, 52, 55, 60, 64, 67, 72, 76});
    RenderHeld(state, engine, rate, block);
}
BENCHMARK(BM_ZoltryDoubleProgram)->Apply(HostRatesAndBlocks);

// An eight-part combination with insert effects on every part and the master chorus and
// reverb, playing a chord.
void BM_ZoltryEnsemble(benchmark::State& state) {
    const int rate = int(state.range(0)), block = int(state.range(1));
    FactoryEngine engine(rate, block);
    const int ensemble = engine.ok() ? engine.Find(21, "Cinema Pad", true) : -1;
    if (ensemble < 0) {
        state.SkipWithError("the factory set is missing");
        return;
    }
    engine.host().SetMode(0, true);
    engine.host().LoadCombination(21, ensemble);
    engine.Hold({48, 64, 67});
    RenderHeld(state, engine, rate, block);
}
BENCHMARK(BM_ZoltryEnsemble)->Apply(HostRatesAndBlocks);

// The editor's and the host's calls on the main thread: saving and restoring the whole
// state, and loading a factory program into a part.
void BM_ZoltryGetAllData(benchmark::State& state) {
    FactoryEngine engine(44100, 256);
    if (!engine.ok()) {
        state.SkipWithError("the factory set is missing");
        return;
    }
    std::vector<uint8_t> blob;
    for (auto _ : state) {
        engine.host().GetQ9AllData(blob);
        benchmark::DoNotOptimize(blob.data());
    }
    state.counters["bytes"] = double(blob.size());
}
BENCHMARK(BM_ZoltryGetAllData)->Unit(benchmark::kMillisecond);

void BM_ZoltrySetAllData(benchmark::State& state) {
    FactoryEngine engine(44100, 256);
    std::vector<uint8_t> blob;
    if (!engine.ok() || !engine.host().GetQ9AllData(blob)) {
        state.SkipWithError("the factory set is missing");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.host().SetQ9AllData(blob));
}
BENCHMARK(BM_ZoltrySetAllData)->Unit(benchmark::kMillisecond);

void BM_ZoltryLoadProgram(benchmark::State& state) {
    FactoryEngine engine(44100, 256);
    if (!engine.ok()) {
        state.SkipWithError("the factory set is missing");
        return;
    }
    const int slot = int(state.range(0));
    const int count = velmar::q9app::Q9Preset::GetProgramCount(slot);
    int n = 0;
    for (auto _ : state) {
        engine.host().LoadProgram(0, slot, n, false);
        n = (n + 1) % count;
    }
}
// A card program (expanded and converted) and a full one.
BENCHMARK(BM_ZoltryLoadProgram)->Arg(0)->Arg(21)->Unit(benchmark::kMicrosecond);

} // namespace
