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
        {"Init Program", -1.06f},
        {"Keys: VPM E.Piano", 0.0f},
        {"Keys: Bell Tines", -1.93f},
        {"Keys: Sine Drawbars", -3.27f},
        {"Keys: Harpsi Pulse", 0.0f},
        // Quiet by character: a short percussive note, its level parameter at its highest.
        {"Keys: Clav Funk", 1.25f, 6},
        {"Bass: Half Sub", -4.88f},
        {"Bass: Wheel Growl", -3.04f},
        {"Bass: Sync Punch", -3.41f},
        {"Bass: X-Mod Reese", -4.83f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Bass: FM Pluck", 0.92f, 6},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Lead: VPM Brass", 3.48f, 6},
        {"Lead: Hollow Square", 0.6f},
        {"Lead: Sync Scream", -3.01f},
        {"Lead: Glide Sine", -2.89f},
        {"Lead: Unison Fifths", -0.42f},
        {"Lead: FM Whistle", -1.69f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Pad: VPM Strings", 1.38f, 6},
        {"Pad: Glass Choir", 0.54f},
        {"Pad: Harmonic Drift", -2.47f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Pad: VQ40 Sweep", 1.68f, 6},
        {"Pad: Octave Sub Choir", 0.21f},
        {"Arp: VPM Pluck Up", 1.14f},
        {"Arp: Random Bells", 0.0f},
        {"Arp: Up/Down Sync", -4.0f},
        // Quiet by character: its level parameter is at its highest.
        {"Arp: S&H Harmonics", 1.96f, 6},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Perc: Metal Hit", 4.22f, 6},
        // Quiet by character: a short percussive note, its level parameter at its highest.
        {"Perc: Wood Block", 2.24f, 6},
        {"Perc: Kick Drop", -4.0f},
        {"FX: Noise Wind", 0.45f},
        {"FX: Random Drops", 0.81f},
        {"FX: Crushed Digital", 0.4f},
        {"FX: Ring Sweep", -2.06f},
        {"Synth: Hard VPM Stab", -3.41f},
        {"Synth: PWM Poly", -1.87f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Synth: Vowel Pair", 1.51f, 6},
        {"Synth: Key Tracked Bell Pad", 0.26f},
    };
    return levels;
}

} // namespace wenlo_resources
