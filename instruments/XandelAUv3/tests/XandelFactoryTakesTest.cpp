// The engine playing the generated factory takes, as a musician would hear them: every
// pad's dry and ambient takes audible, nothing past full scale, no offset, and exact
// silence once the tails have died away.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "XandelAUv3/Xandel.h"
#include "XandelTakes.h"
#include "plugin/DenormalFrame.h"
#include "samples/XandelSampleLibrary.h"

namespace {

using velmar::sorvik::plugin::xandel::Xandel;
constexpr int F = Xandel::kPartFields;
constexpr int kMaster = 20 * F;

struct Stats {
    double energy = 0, sum = 0;
    float peak = 0;
    size_t frames = 0, lastSound = 0;
};

// Renders `seconds` of one note on `pad` (ambient level `ambient`) in 512-frame blocks.
Stats play(Xandel& engine, int pad, float ambient, float seconds) {
    engine.setParameterValueAsFloat(kMaster + Xandel::kAmbientLevel, ambient);
    std::vector<velmar::pelk::MidiMessage> midi = {{0x90, uint8_t(36 + pad), 100, 0},
                                                   {0x80, uint8_t(36 + pad), 0, 4000}};
    std::vector<float> left(512), right(512);
    float* outputs[2] = {left.data(), right.data()};
    Stats stats;
    for (size_t done = 0; done < size_t(seconds * 44100); done += 512) {
        velmar::pelk::ProcessDataStructure<float> data;
        data.outputs = outputs;
        data.frames = 512;
        data.midiInEvents = &midi;
        data.renderingOffline = true;
        engine.process(data);
        midi.clear();
        for (size_t i = 0; i < 512; ++i)
            for (float s : {left[i], right[i]}) {
                stats.energy += double(s) * s;
                stats.sum += s;
                stats.peak = std::max(stats.peak, std::abs(s));
                if (s != 0.0f)
                    stats.lastSound = stats.frames;
            }
        stats.frames += 512;
    }
    return stats;
}

} // namespace

TEST(XandelFactoryTakes, EveryPadSoundsWithBothTakesAndEndsInSilence) {
    namespace fs = std::filesystem;
    const velmar::ostin::core::math::DenormalFrame flush(false);
    const fs::path folder = fs::path(testing::TempDir()) / ("xandel-factory-" + std::to_string(::getpid()));
    ASSERT_TRUE(pad_samples::writeFactorySamples(folder.string(), xandel_takes::takes()));
    velmar::pelk::XandelSampleLibrary library;
    library.importFrom((folder / "Xandel" / "PCM").string());
    Xandel engine(44100.0f, 20.0f, Xandel::EGTimeSettings{}, 20, 1);
    engine.setSampleLibrary(&library);
    const auto sounds = xandel_takes::sounds();
    for (int pad = 0; pad < 10; ++pad) {
        const auto& sound = sounds[size_t(pad * 3) % sounds.size()];
        engine.setIdParameter(2 * pad * F, xandel_takes::dryIdentifier(sound));
        engine.setIdParameter((2 * pad + 1) * F, xandel_takes::ambientIdentifier(sound));
    }
    for (int pad = 0; pad < 10; ++pad) {
        const Stats both = play(engine, pad, 1.0f, 6.0f);
        const Stats dry = play(engine, pad, 0.0f, 6.0f);
        EXPECT_GT(dry.energy, 1.0) << pad;
        // The room adds clearly to the dry take.
        EXPECT_GT(both.energy, dry.energy * 1.2) << pad;
        EXPECT_GT(both.lastSound, dry.lastSound) << pad;
        for (const Stats& s : {both, dry}) {
            EXPECT_LE(s.peak, 1.0f) << pad;
            EXPECT_LT(std::abs(s.sum / double(s.frames)), 1e-4) << pad;
            // The last second is exact silence.
            EXPECT_LT(s.lastSound + 44100, s.frames) << pad;
        }
    }
    fs::remove_all(folder);
}
