#pragma once

// Dallow's multisounds, synthesized: pianos, keys, organ, ensembles, pads, mallets,
// plucks, bass, brass, flute, the classic single-cycle waveforms, a drum kit and noise.
// Sustained sounds are additive: every partial makes a whole number of cycles in its
// zone's loop, so each loop is seamless, and the attack before it lets the partials
// settle into the looped timbre. Percussive sounds are one-shots. Several key zones per
// source keep the timbre natural across the keyboard. The output is the same on every run.

#include <string>
#include <vector>

#include "plugin/MultiSoundWriter.h"

namespace velmar::sorvik::tools::dallow {

// The sources, by position in the master file.
enum MultiSound : int {
    kPiano = 0,
    kElectricPiano,
    kOrgan,
    kStrings,
    kChoir,
    kWarmPad,
    kBell,
    kVibes,
    kMarimba,
    kPluck,
    kBass,
    kBrass,
    kFlute,
    kClav,
    kSawWave,
    kSquareWave,
    kSineWave,
    kDigiWave,
    kDrumKit,
    kWhiteNoise,
    kMultiSoundCount
};

// Frames one source may need: Dallow's buffer size.
constexpr size_t kMaxFramesPerSource = 524288;
constexpr double kSampleRate = 44100.0;

// The 8-character names, in source order.
const std::vector<std::string>& multiSoundNames();

// Adds every source to `writer` (made with kMaxFramesPerSource); false when one was refused.
bool generate(velmar::sorvik::plugin::multisound::MultiSoundWriter& writer);

// Writes the three files "<folder>/Dallow_*.bin.mod".
bool writeDallowMultiSounds(const std::string& folder);

} // namespace velmar::sorvik::tools::dallow
