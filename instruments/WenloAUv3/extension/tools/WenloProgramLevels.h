#pragma once

// Written by program-levels (tools/program_levels, `program-levels calibrate Wenlo`): each
// factory program's level trim, added to the program's own level, so the reference
// phrase sits at the reference loudness. A third number is the program's band in dB
// when it is not 3; the comment above such a line says why. Comments are kept when the
// tool rewrites the table.

#include "ProgramLevels.h"

namespace wenlo_resources {

inline const velmar::sorvik::tools::ProgramLevels& wenloProgramLevels() {
    static const velmar::sorvik::tools::ProgramLevels levels = {
        {"Init Program", -2.48f},
        {"Keys: VPM E.Piano", 0.0f},
        {"Keys: Bell Tines", -1.93f},
        {"Keys: Sine Drawbars", -3.27f},
        {"Keys: Harpsi Pulse", 0.0f},
        {"Keys: Clav Funk", 92.5f},
        {"Bass: Half Sub", -4.88f},
        {"Bass: Wheel Growl", -3.04f},
        {"Bass: Sync Punch", -3.41f},
        {"Bass: X-Mod Reese", -4.83f},
        {"Bass: FM Pluck", 73.84f},
        {"Lead: VPM Brass", 80.13f},
        {"Lead: Hollow Square", 73.2f},
        {"Lead: Sync Scream", -3.01f},
        {"Lead: Glide Sine", -3.26f},
        {"Lead: Unison Fifths", -0.42f},
        {"Lead: FM Whistle", -1.69f},
        {"Pad: VPM Strings", 102.12f},
        {"Pad: Glass Choir", 73.08f},
        {"Pad: Harmonic Drift", -2.47f},
        {"Pad: VQ40 Sweep", 124.32f},
        {"Pad: Octave Sub Choir", -1.88f},
        {"Arp: VPM Pluck Up", 84.36f},
        {"Arp: Random Bells", 0.0f},
        {"Arp: Up/Down Sync", -4.0f},
        {"Arp: S&H Harmonics", 130.0f},
        {"Perc: Metal Hit", 91.09f},
        {"Perc: Wood Block", 130.0f},
        {"Perc: Kick Drop", -4.0f},
        {"FX: Noise Wind", 72.9f},
        {"FX: Random Drops", 73.62f},
        {"FX: Crushed Digital", 0.4f},
        {"FX: Ring Sweep", -2.06f},
        {"Synth: Hard VPM Stab", -4.0f},
        {"Synth: PWM Poly", -1.87f},
        {"Synth: Vowel Pair", 111.74f},
        {"Synth: Key Tracked Bell Pad", 72.52f},
    };
    return levels;
}

} // namespace wenlo_resources
