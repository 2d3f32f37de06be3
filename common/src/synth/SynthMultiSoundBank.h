#pragma once

// Every multisound of an instrument's bundle files, loaded once per process before any
// voice plays and never changed afterwards. Oscillators select a multisound by pointing
// at its entry, so a program change never reads a file on the render thread.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "plugin/MultiSoundInfo.h"
#include "plugin/SampleParameter.h"

namespace velmar::sorvik::plugin::synth {

struct SynthMultiSound {
    multisound::MultiSoundInfo info;
    // Zone records as frame positions in pcm; records past zoneCount keep their defaults.
    std::array<multisound::SampleParameter, multisound::kMaxSamplesPerMultiSound> zones{};
    int zoneCount = 0;
    // The frames of the zones plus one silent guard frame; empty when the PCM file was
    // missing or refused, in which case the multisound cannot be selected.
    std::vector<int16_t> pcm;

    bool playable() const { return !pcm.empty() && zoneCount > 0; }
    // The zone that plays key (limited to 0..120), searched among the loaded zones only.
    int FindZone(int key) const;
};

class SynthMultiSoundBank {
public:
    // The bank of "<name>_mspara.bin.mod" and its sibling files in the main bundle,
    // loaded on first request and then shared. Missing files give an empty bank.
    static const SynthMultiSoundBank& ForName(const std::string& name);
    // Loads from explicit paths (tests, tools); not cached.
    static SynthMultiSoundBank Load(const std::string& masterPath, const std::string& parameterPath,
                                    const std::string& pcmPath);

    int count() const { return int(sounds_.size()); }
    const SynthMultiSound* sound(int index) const;

private:
    std::vector<SynthMultiSound> sounds_;
};

} // namespace velmar::sorvik::plugin::synth
