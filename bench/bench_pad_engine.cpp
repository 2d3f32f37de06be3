// Real-time factor of the pad engine with 16 pads sounding at once: every pad plays a
// one-second slice of a synthesized loop (stereo, 44.1 kHz), retriggered each second,
// with the effect slot on half of them, rendered in 512-frame blocks at the engine rate.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "FactorySampleSet.h"
#include "PadBlockLoop.h"
#include "foundation/Containers.h"
#include "padengine/Corvo.h"
#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikPath.h"
#include "samples/CorvoSampleLibrary.h"
#include "samples/ListItem.h"

namespace {

using pad_bench::kRate;
using velmar::sorvik::plugin::corvo::Corvo;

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

    pad_bench::renderBlocks(state, engine, 51,
                            [](uint64_t block, uint32_t perSecond) { return block % perSecond == 0; });
}

} // namespace

BENCHMARK(BM_PadEngineSixteenPads)->Args({0, 0})->Args({15, 0})->Args({15, 1})->Unit(benchmark::kMicrosecond);
