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
#include "PadBlockLoop.h"
#include "PadSampleSynth.h"
#include "XandelAUv3/Xandel.h"
#include "samples/XandelSampleLibrary.h"

namespace {

using pad_bench::kRate;
using velmar::sorvik::plugin::xandel::Xandel;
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

    pad_bench::renderBlocks(state, engine, 45, [arp](uint64_t block, uint32_t perSecond) {
        return arp ? block == 0 : block % perSecond == 0;
    });
}

} // namespace

BENCHMARK(BM_XandelTwentyParts)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
