#pragma once

// Written by program-levels (tools/program_levels, `program-levels calibrate Rillet`): each
// factory program's level trim, added to the program's own level, so the reference
// phrase sits at the reference loudness. A third number is the program's band in dB
// when it is not 3; the comment above such a line says why. Comments are kept when the
// tool rewrites the table.

#include "ProgramLevels.h"

namespace rillet_resources {

inline const velmar::sorvik::tools::ProgramLevels& rilletProgramLevels() {
    static const velmar::sorvik::tools::ProgramLevels levels = {
        {"Init Program", -2.41f},
        {"Wobble: Quarter Wub", -2.91f},
        {"Wobble: Eighth Growl", -3.13f},
        {"Wobble: Triplet Wah", -3.34f},
        {"Wobble: Half Drone", -3.04f},
        {"Wobble: Sixteenth Buzz", -2.71f},
        {"Wobble: Down Saw Yoi", -2.61f},
        {"Wobble: Up Saw Rise", -1.94f},
        {"Wobble: Stepped S&H", -2.84f},
        {"Bass: Crushed Sub", -2.77f},
        {"Bass: Reese Pair", -1.95f},
        {"Bass: Acid Limiter", -3.35f},
        {"Bass: Hollow Cross", -2.72f},
        {"Bass: Limiter Pluck", -2.54f},
        {"Bass: Sub Sine", -1.68f},
        {"Bass: Stereo Reese", -3.23f},
        {"Bass: Ladder Round", -1.91f},
        {"Lead: Screaming Pair", -4.0f},
        {"Lead: Glide Limiter", -2.98f},
        {"Lead: Reso Whistle", -3.51f},
        {"Lead: LPF24 Cross", -3.14f},
        {"Stab: Chord Crush", -2.1f},
        {"Stab: BPF Hit", -3.62f},
        {"Keys: HPF Pluck", -3.5f},
        {"Pad: Slow Wobble", -2.38f},
        {"Pad: Cross Drone", -2.95f},
        {"Pad: Stereo Limiter", -1.7f},
        {"Motion: Tempo Gate", -3.15f},
        {"Motion: Pan Wobble", -4.14f},
        {"Arp: Wobble Arp", -0.8f},
        {"Arp: Octave Crush", -1.74f},
        {"FX: Riser", -3.76f},
        {"FX: Laser Wobble", -3.31f},
        {"FX: Noise Sweep", -2.33f},
        {"Basic: LPF12 Saw", -3.5f},
        {"Basic: LPF24 Saw", -3.75f},
        {"Basic: HPF Saw", -4.66f},
        {"Basic: BPF Saw", -2.87f},
        {"Basic: SR4 Saw", -3.5f},
        {"Basic: VQ40 Saw", -2.94f},
    };
    return levels;
}

} // namespace rillet_resources
