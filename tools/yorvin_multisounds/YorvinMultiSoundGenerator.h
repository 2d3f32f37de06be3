#pragma once

// Synthesizes the Yorvin multisounds: pianos, electric pianos, organs, strings, pads,
// choirs, bells and mallets, basses, plucks, brass, flute, basic waveforms, noise, a drum
// kit spread over the keys, and the triangle and narrow pulses of the panel's chip
// waveforms. Sustained sounds are an attack followed by a loop whose partials all lie on
// the loop's frequency grid (so the loop joins without a seam); their root keys and fine
// tunes record the pitch each zone actually has. The output is the same on every run.

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/MultiSoundInfo.h"
#include "plugin/SampleParameter.h"

namespace velmar::sorvik::tools {

class YorvinMultiSoundGenerator {
public:
    static constexpr double kSampleRate = 44100.0;
    // What one multisound may need in the Yorvin tone generator's buffer.
    static constexpr uint64_t kMaxFrames = 256000;
    static constexpr int kMaxZones = 100;

    struct Zone {
        plugin::multisound::SampleParameter parameter; // keys, tuning, level
        std::vector<int16_t> frames; // the last frame is where a loop wraps
        int loopFrame = -1;          // no loop when negative
    };
    struct MultiSound {
        std::string name;
        std::vector<Zone> zones;
    };

    // Every multisound, in the order of the master file.
    static std::vector<MultiSound> Generate();
    // Lays them out as the three files' records and PCM; false (reported on stderr) when a
    // multisound breaks the limits above.
    static bool Pack(const std::vector<MultiSound>& sounds, std::vector<plugin::multisound::MultiSoundInfo>& master,
                     std::vector<plugin::multisound::SampleParameter>& records, std::vector<int16_t>& pcm);
    // Writes <folder>/<bank>_mspara.bin.mod, _smplpara.bin.mod and _smpldata.bin.mod.
    static bool Write(const std::string& folder, const std::string& bank);
};

} // namespace velmar::sorvik::tools
