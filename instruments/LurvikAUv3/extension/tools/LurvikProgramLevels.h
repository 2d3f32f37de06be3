#pragma once

// Written by program-levels (tools/program_levels, `program-levels calibrate Lurvik`): each
// factory program's level trim, added to the program's own level, so the reference
// phrase sits at the reference loudness. A third number is the program's band in dB
// when it is not 3; the comment above such a line says why. Comments are kept when the
// tool rewrites the table.

#include "ProgramLevels.h"

namespace lurvik_resources {

inline const velmar::sorvik::tools::ProgramLevels& lurvikProgramLevels() {
    static const velmar::sorvik::tools::ProgramLevels levels = {
        {"Init Program", -5.19f},
        {"Lead: Cross Saw", -2.2f},
        {"Lead: Metal Bite", -2.04f},
        {"Lead: Triangle Flute", -4.0f},
        {"Lead: Ladder Growl", -2.28f},
        {"Lead: Wheel Cross", -4.45f},
        {"Lead: Unison Bite", -3.49f},
        {"Bass: Sub Cross", -3.61f},
        {"Bass: Acid Cross", -4.22f},
        {"Bass: VQ40 Drive", -3.12f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Bass: Rubber Pluck", -3.72f, 6},
        {"Bass: Hollow Square", -4.0f},
        {"Bass: HPF Click", -2.41f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Keys: Cross Piano", -4.59f, 6},
        {"Keys: Digital EP", -1.47f},
        {"Keys: Clav Bite", -1.9f},
        {"Keys: Organ Stack", -3.2f},
        {"Keys: Mallet", -4.0f},
        {"Bell: Glass", -5.68f},
        {"Bell: Tubular", -5.76f},
        {"Bell: Metal Chime", -3.41f},
        {"Bell: Dark Gong", -4.57f},
        {"Pad: Slow Cross", -3.48f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Pad: Noise Air", -5.11f, 6},
        {"Pad: Unison Sheen", -4.0f},
        {"Pad: PWM Strings", -4.39f},
        {"Pad: VQ40 Warm", -3.74f},
        {"Motion: X-Mod Sweep", -3.35f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Motion: S&H Ring", -3.42f, 6},
        {"Motion: Tempo Wah", -3.12f},
        {"Motion: Pan Drift", -1.92f},
        {"Arp: Cross Sequence", -2.72f},
        {"Arp: Random Bleeps", -1.29f},
        {"Arp: Octave Run", -2.94f},
        {"FX: Laser Drop", -4.98f},
        {"FX: Wind Howl", -4.53f},
        {"FX: Alarm Ring", -2.74f},
        {"Basic: LPF12 Saw", -4.57f},
        {"Basic: LPF24 Saw", -4.99f},
        {"Basic: HPF Saw", -6.09f},
        {"Basic: BPF Saw", -4.11f},
        {"Basic: SR4 Saw", -4.78f},
        {"Basic: VQ40 Saw", -4.51f},
    };
    return levels;
}

} // namespace lurvik_resources
