#pragma once

// Synthesizes the Glenth multisounds: keyboards (piano, FM electric piano, clavinet,
// harpsichord, organs, accordion), ensembles (strings, brass, choir, pad), synthesizer
// leads and basses, plucked strings, mallets and bells, flute, plain waveforms, noise and a
// drum kit. Three kinds of tone:
// - spectral tones: harmonic partials whose levels move from an attack spectrum to a held
//   one, then a loop in which every partial has a whole number of cycles, so the loop
//   joins without a seam;
// - two-operator FM tones whose modulation index falls from its attack value to a held
//   value, the loop again a whole number of carrier and modulator cycles;
// - plucked strings from a delay line with a loss filter, looped over two periods of the
//   string (a whole number of samples) once they have rung down.
// Root keys and fine tunes record the pitch each zone really has. The output is the same
// on every run.

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/MultiSoundInfo.h"
#include "plugin/SampleParameter.h"

namespace velmar::sorvik::tools {

class GlenthMultiSoundGenerator {
public:
    static constexpr double kSampleRate = 44100.0;
    // The Glenth loader's limits: zones per multisound, samples of one multisound.
    static constexpr int kMaxZones = 100;
    static constexpr uint64_t kMaxFrames = 3145728;

    struct Zone {
        plugin::multisound::SampleParameter parameter; // keys, tuning, level
        std::vector<int16_t> frames;                    // the last frame is where a loop wraps
        int loopFrame = -1;                             // no loop when negative
    };
    struct MultiSound {
        std::string name;
        std::vector<Zone> zones;
    };

    // Every multisound, in the order of the master file.
    static std::vector<MultiSound> Generate();
    // Lays them out as the three files' records and sample data; false (reported on
    // stderr) when a multisound breaks the limits above or the files' conventions.
    static bool Pack(const std::vector<MultiSound>& sounds, std::vector<plugin::multisound::MultiSoundInfo>& master,
                     std::vector<plugin::multisound::SampleParameter>& records, std::vector<int16_t>& pcm);
    // Writes <folder>/<bank>_mspara.bin.mod, _smplpara.bin.mod and _smpldata.bin.mod.
    static bool Write(const std::string& folder, const std::string& bank);
};

} // namespace velmar::sorvik::tools
