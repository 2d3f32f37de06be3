#pragma once

// Fornel's factory multisounds, synthesized: console-style timbres (pulse waves of three
// widths, triangles, saws, noise, bells, keys, strings, brass, chord stabs, plucks) and
// six drum sets of one key per zone, mono 16-bit at 48 kHz. Melodic zones loop over whole
// periods of their wave and carry the fine tune that puts the loop at concert pitch. The
// same plan gives the descriptor and zone tables (written as C++ source for the engine)
// and the scrambled files "FornelPCM000.bin" to "FornelPCM062.bin".

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FornelMultiSound.h"

namespace velmar::sorvik::tools::fornel {

using velmar::sorvik::plugin::fornel::FornelZone;

enum class Timbre {
    Pulse50, Pulse25, Pulse12, Triangle, Saw, Sine, Organ, Bell, Keys, EPiano, Strings, Brass,
    ChordMajor, ChordMinor, Pluck, Marimba, Flute, Vox, Noise, MetalNoise, LowNoise, Wind, Buzz, Drums
};

struct ZonePlan {
    FornelZone zone{};
    double frequency = 0.0; // the loop's fundamental, Hz (drums: 0)
    int loopLength = 0;     // samples in one loop
    int attackLength = 0;   // samples before the loop
    int drumKind = 0;       // drum zones: which drum
};

struct MultiSoundPlan {
    std::string name; // 24 characters, blank-padded
    Timbre timbre = Timbre::Pulse50;
    int firstZone = 0;
    std::vector<ZonePlan> zones;
    int32_t sampleCount = 0; // samples in the file
};

// The 63 multisounds with their zones laid out in their files.
std::vector<MultiSoundPlan> planMultiSounds();
// The file's samples (before scrambling).
std::vector<int16_t> synthesize(const MultiSoundPlan& plan);
// The descriptor and zone tables as a C++ source file.
std::string tablesSource(const std::vector<MultiSoundPlan>& plans);
// Writes every file, scrambled, into `folder` (created), then the list of their digests;
// false after reporting a failure.
bool writeMultiSoundFiles(const std::filesystem::path& folder);
// "FornelPCM007.bin" for 7.
std::string fileNameFor(int number);

} // namespace velmar::sorvik::tools::fornel
