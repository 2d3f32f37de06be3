// Multisound files for the Yorvin tests, written into a temporary folder: "Sine" (looped
// whole-cycle sines at known pitches, one zone per two octaves), "Click" (one unlooped
// zone ending in silence) and more looped sines, so that tests know every pitch and level.
#pragma once

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "TempDir.h"
#include "YorvinAUv3/YorvinMultiSoundSet.h"
#include "plugin/MultiSoundWriter.h"

namespace yorvin_test {

using velmar::sorvik::plugin::multisound::MultiSoundWriter;
using velmar::sorvik::plugin::yorvin::MultiSoundPaths;

// A loop of `cycles` whole sine cycles of `length` frames (pitch = cycles x 44100 / length),
// with its root key and fine tune set from that pitch.
inline MultiSoundWriter::Zone sineZone(int topKey, int length, int cycles, double amplitude = 0.5) {
    MultiSoundWriter::Zone zone;
    for (int n = 0; n <= length; ++n)
        zone.frames.push_back(int16_t(std::lround(
            amplitude * 32767.0 * std::sin(2.0 * std::numbers::pi * cycles * double(n % length) / length))));
    zone.loopFrame = 0;
    zone.parameter.topKey = uint8_t(topKey);
    zone.parameter.level = 0xFFFF;
    const double frequency = cycles * 44100.0 / length;
    const double pitch = 69.0 + 12.0 * std::log2(frequency / 440.0);
    int key = int(std::floor(pitch));
    long fine = std::lround((pitch - key) * 256.0);
    if (fine == 256)
        key += 1, fine = 0;
    zone.parameter.rootKey = uint8_t(key);
    zone.parameter.rootFine = uint8_t(fine);
    return zone;
}

struct Files {
    TempDir dir;
    MultiSoundPaths paths;
    int sources = 0;

    // `extraSources` more looped sines after "Sine" and "Click", written as the bank
    // `name` into the Resources folder of a bundle at dir.
    explicit Files(int extraSources = 0, const std::string& name = "Test") {
        MultiSoundWriter writer;
        // Sines of 441 Hz (100 frames a cycle) and 1764 Hz (25): pitches known exactly.
        writer.addMultiSound("Sine", {sineZone(71, 22000, 220), sineZone(127, 22000, 880)});
        MultiSoundWriter::Zone click;
        for (int n = 0; n < 400; ++n)
            click.frames.push_back(int16_t(n < 300 ? 20000 : 0));
        click.parameter.topKey = 127;
        click.parameter.level = 0xFFFF;
        click.parameter.rootKey = 60;
        writer.addMultiSound("Click", {click});
        for (int s = 0; s < extraSources; ++s)
            writer.addMultiSound("Extra" + std::to_string(s), {sineZone(127, 4410, 100 + 10 * s)});
        sources = 2 + extraSources;
        const std::string resources = dir / "Resources";
        std::filesystem::create_directories(resources);
        writer.writeTo(resources, name);
        paths = {resources + "/" + name + "_mspara.bin.mod", resources + "/" + name + "_smplpara.bin.mod",
                 resources + "/" + name + "_smpldata.bin.mod"};
    }
};

} // namespace yorvin_test
