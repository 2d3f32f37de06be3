// Real-time factor of the drum machine engine: the ten pads' twenty parts (dry and
// ambient takes of synthesized hits, two seconds long) retriggered every second, or all
// pads held under the arpeggiator at 1/64, through the whole master chain, in 512-frame
// blocks at the engine rate.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FactorySampleSet.h"
#include "PadSampleSynth.h"
#include "XandelAUv3/Xandel.h"
#include "plugin/MidiMessage.h"
#include "samples/XandelSampleLibrary.h"

namespace {

using velmar::sorvik::plugin::xandel::Xandel;
constexpr uint32_t kBlock = 512;
constexpr float kRate = 44100.0f;
constexpr int kMaster = 20 * Xandel::kPartFields;

// range(0): 0 every pad retriggered each second, 1 the arpeggiator at 1/64 over all pads.
void BM_XandelTwentyParts(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "sorvik-bench-xandel" / "PCM";
    std::vector<pad_samples::FactorySample> takes;
    for (int pad = 0; pad < 10; ++pad) {
        pad_samples::Mono dry = pad_samples::synthesize(pad_samples::Hit(pad), pad % 4);
        dry.resize(2 * size_t(kRate), 0.0f);
        const std::string folder = "01 Bench/Sound " + std::to_string(pad) + "/";
        for (const char* take : {"Dry", "Amb"}) {
            pad_samples::FactorySample sample;
            sample.path = folder + take + ".wav";
            sample.frames = dry.size();
            sample.pcm = dry;
            takes.push_back(sample);
        }
    }
    pad_samples::writeFactorySamples(root.string(), takes);
    velmar::pelk::XandelSampleLibrary library;
    library.importFrom(root.string());

    Xandel engine(kRate, 20.0f, Xandel::EGTimeSettings{}, 20, 1);
    engine.setSampleLibrary(&library);
    for (int pad = 0; pad < 10; ++pad) {
        auto* item = library.getListByCategory(0)->getListItem(pad);
        engine.setIdParameter(2 * pad * Xandel::kPartFields, item->identifierOfDry());
        engine.setIdParameter((2 * pad + 1) * Xandel::kPartFields, item->identifierOfAmb());
    }
    const bool arp = state.range(0) == 1;
    engine.setParameterValueAsFloat(kMaster + Xandel::kTubeGain, 0.5f);
    engine.setParameterValueAsFloat(kMaster + Xandel::kArpSwitch, arp ? 1.0f : 0.0f);
    engine.setParameterValueAsFloat(kMaster + Xandel::kArpSpeed, 1.0f);
    engine.waitForSamples();

    std::vector<float> left(kBlock), right(kBlock);
    float* outputs[2] = {left.data(), right.data()};
    std::vector<velmar::pelk::MidiMessage> notes, none;
    for (uint8_t n = 36; n < 46; ++n)
        notes.emplace_back(uint8_t(0x90), n, uint8_t(100), 0);
    notes.reserve(64);
    none.reserve(64);
    velmar::pelk::ProcessDataStructure<float> data;
    data.outputs = outputs;
    data.frames = kBlock;
    const uint32_t blocksPerSecond = uint32_t(kRate) / kBlock;
    uint64_t block = 0;
    for (auto _ : state) {
        data.midiInEvents = (arp ? block == 0 : block % blocksPerSecond == 0) ? &notes : &none;
        engine.process(data);
        benchmark::DoNotOptimize(left.data());
        ++block;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBlock);
    // Seconds of audio per second of computing.
    state.counters["realtime_factor"] =
        benchmark::Counter(double(state.iterations()) * kBlock / kRate, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_XandelTwentyParts)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
