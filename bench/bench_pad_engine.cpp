// Real-time factor of the pad engine with 16 pads sounding at once: every pad plays a
// one-second slice of a synthesized loop (stereo, 44.1 kHz), retriggered each second,
// with the effect slot on half of them, rendered in 512-frame blocks at the engine rate.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "FactorySampleSet.h"
#include "foundation/Containers.h"
#include "padengine/Corvo.h"
#include "plugin/MidiMessage.h"
#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikPath.h"
#include "samples/CorvoSampleLibrary.h"
#include "samples/ListItem.h"

namespace {

using velmar::sorvik::plugin::corvo::Corvo;
constexpr uint32_t kBlock = 512;
constexpr float kRate = 44100.0f;

float stepValue(int value, int minimum, int maximum) {
    return float(value - minimum) / float(maximum - minimum);
}

// range(0): effect type of the slot (0 bypass, 15 hall reverb); range(1): the instrument
// settings (0 Fiskel, Norrow and Zentor; 1 Obrim, whose odd pads play backward).
void BM_PadEngineSixteenPads(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path scratch = fs::temp_directory_path() / "sorvik-bench-pad-engine";
    fs::create_directories(scratch);
    fnd::Containers::setRoot(scratch.string());
    const std::string documents = SorvikPath::GetDirectoryForKey(nsSorvikDirectory_UserSample);
    std::vector<pad_samples::FactorySample> samples = pad_samples::fiskelFactorySamples();
    samples.erase(std::remove_if(samples.begin(), samples.end(),
                                 [](const auto& s) { return s.path != "Loops/090 Boom Bap.wav"; }),
                  samples.end());
    pad_samples::writeFactorySamples(documents, samples);

    velmar::pelk::CorvoSampleLibrary library;
    library.import("Fiskel");
    const bool obrim = state.range(1) == 1;
    Corvo engine(kRate, 10.0f,
                 obrim ? Corvo::EGTimeSettings{5000, 10000, 10000, 5000} : Corvo::EGTimeSettings{}, 16, 1,
                 obrim);
    engine.setSampleLibrary(&library);
    const uint64_t id = velmar::pelk::ListItem::identifierFor(2, "Loops/090 Boom Bap.wav");
    for (int p = 0; p < 16; ++p) {
        engine.setIdParameter(19 * p, id);
        engine.setParameterValueAsFloat(19 * p + 6, 0.0f);
        engine.setParameterValueAsFloat(19 * p + 7, 1.0f);
        engine.setParameterValueAsFloat(19 * p + 9, stepValue(p * 50 - 400, -2400, 2400));
        engine.setParameterValueAsFloat(19 * p + 14, 1.0f); // sustain: the pads keep sounding
        engine.setParameterValueAsFloat(19 * p + 17, float(p) / 15.0f);
        engine.setParameterValueAsFloat(19 * p + 18, p % 2 ? 1.0f : 0.0f);
        engine.setParameterValueAsFloat(19 * p + 5, obrim && p % 2 ? 1.0f : 0.0f);
    }
    engine.setParameterValueAsFloat(304, stepValue(int(state.range(0)), 0, 29));
    engine.waitForSamples();

    std::vector<float> left(kBlock), right(kBlock);
    float* outputs[2] = {left.data(), right.data()};
    std::vector<velmar::pelk::MidiMessage> notes, none;
    for (uint8_t n = 36; n < 52; ++n)
        notes.emplace_back(uint8_t(0x90), n, uint8_t(100), 0);
    notes.reserve(64);
    none.reserve(64);
    velmar::pelk::ProcessDataStructure<float> data;
    data.outputs = outputs;
    data.frames = kBlock;
    const uint32_t blocksPerSecond = uint32_t(kRate) / kBlock;
    uint64_t block = 0;
    for (auto _ : state) {
        data.midiInEvents = block % blocksPerSecond == 0 ? &notes : &none;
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

BENCHMARK(BM_PadEngineSixteenPads)->Args({0, 0})->Args({15, 0})->Args({15, 1})->Unit(benchmark::kMicrosecond);
