// Multisound files for the Glenth tests, written into a temporary bundle: "Sine" (looped
// whole-cycle sines of known pitch, two zones), "Click" (one unlooped zone) and further
// looped sines, so that tests know every pitch and level; and raw files whose records
// the tests lay out byte by byte.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "GlenthAUv3/GlenthMultiSoundSet.h"
#include "TempDir.h"
#include "plugin/MultiSoundWriter.h"

namespace glenth_test {

using velmar::sorvik::plugin::glenth::MultiSoundPaths;
using velmar::sorvik::plugin::multisound::MultiSoundInfo;
using velmar::sorvik::plugin::multisound::MultiSoundWriter;
using velmar::sorvik::plugin::multisound::SampleParameter;

// A loop of `cycles` whole sine cycles in `length` frames (pitch cycles x 44100 / length)
// with root key and fine tune recording that pitch.
inline MultiSoundWriter::Zone sineZone(int topKey, int length, int cycles, double amplitude = 0.5) {
    MultiSoundWriter::Zone zone;
    for (int n = 0; n <= length; ++n)
        zone.frames.push_back(int16_t(std::lround(
            amplitude * 32767.0 * std::sin(2.0 * std::numbers::pi * cycles * double(n % length) / length))));
    zone.loopFrame = 0;
    zone.parameter.topKey = uint8_t(topKey);
    zone.parameter.level = 0xFFFF;
    const double pitch = 69.0 + 12.0 * std::log2(cycles * 44100.0 / length / 440.0);
    int key = int(std::floor(pitch));
    long fine = std::lround((pitch - key) * 256.0);
    if (fine == 256)
        key += 1, fine = 0;
    zone.parameter.rootKey = uint8_t(key);
    zone.parameter.rootFine = uint8_t(fine);
    return zone;
}

inline MultiSoundPaths pathsIn(const std::string& resources, const std::string& name) {
    return {resources + "/" + name + "_mspara.bin.mod", resources + "/" + name + "_smplpara.bin.mod",
            resources + "/" + name + "_smpldata.bin.mod"};
}

// A bundle folder with "Sine" (441 Hz up to key 71, 1764 Hz above), "Click" and
// `extraSources` looped sines, as the bank `name`.
struct Files {
    TempDir dir;
    MultiSoundPaths paths;
    int sources = 0;

    explicit Files(int extraSources = 0, const std::string& name = "Test") {
        MultiSoundWriter writer;
        writer.addMultiSound("Sine", {sineZone(71, 22000, 220), sineZone(120, 22000, 880)});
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
        paths = pathsIn(resources, name);
    }
};

// Files laid out by hand: the given master records, sample records and sample data.
struct RawFiles {
    TempDir dir;
    MultiSoundPaths paths;

    RawFiles(const std::vector<MultiSoundInfo>& master, const std::vector<SampleParameter>& records,
             const std::vector<int16_t>& pcm) {
        paths = pathsIn(dir.path(), "Raw");
        auto write = [](const std::string& path, const std::vector<uint8_t>& bytes) {
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        std::streamsize(bytes.size()));
        };
        write(paths.master, MultiSoundWriter::EncodeMaster(master));
        write(paths.sampleParameters, MultiSoundWriter::EncodeSampleParameters(records));
        write(paths.pcm, MultiSoundWriter::EncodePCM(pcm));
    }
};

inline MultiSoundInfo info(const char* name, int first, int count) {
    MultiSoundInfo i;
    for (int c = 0; c < 8 && name[c] != 0; ++c)
        i.name[c] = name[c];
    i.sampleReference = MultiSoundInfo::MakeReference(first, count);
    return i;
}

// A record over the byte offsets start..end of the data file with its loop at loopStart.
inline SampleParameter record(int topKey, uint32_t start, uint32_t loopStart, uint32_t end) {
    SampleParameter r;
    r.topKey = uint8_t(topKey);
    r.rootKey = 60;
    r.level = 0xFFFF;
    r.start = start;
    r.loopStart = loopStart;
    r.end = end;
    return r;
}

} // namespace glenth_test
