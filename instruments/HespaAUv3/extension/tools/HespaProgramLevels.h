#pragma once

// Written by program-levels (tools/program_levels, `program-levels calibrate Hespa`): each
// factory program's level trim, added to the program's own level, so the reference
// phrase sits at the reference loudness. A third number is the program's band in dB
// when it is not 3; the comment above such a line says why. Comments are kept when the
// tool rewrites the table.

#include "ProgramLevels.h"

namespace hespa_resources {

inline const velmar::sorvik::tools::ProgramLevels& hespaProgramLevels() {
    static const velmar::sorvik::tools::ProgramLevels levels = {
        {"Init Program", -3.62f},
        {"Lead: Ladder Saw", -2.14f},
        {"Lead: Sync Scream", -4.73f},
        {"Lead: X-Mod Bite", 0.0f},
        {"Lead: Square Whistle", -2.28f},
        {"Lead: Unison Stack", -4.27f},
        {"Bass: Ladder Sub", -2.89f},
        {"Bass: Acid Squelch", -4.87f},
        {"Bass: Round Triangle", -0.72f},
        {"Bass: VPM Growl", 2.06f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Bass: Pluck Pulse", 0.0f, 6},
        {"Hard: Brass Stab", -2.62f},
        {"Hard: Hoover Chorus", -4.73f},
        {"Hard: Sync Sweep", -1.88f},
        {"Hard: Drive Organ", -5.7f},
        {"Soft: Warm Keys", -0.49f},
        {"Soft: Flute Triangle", -1.15f},
        {"Soft: Hollow Pulse", 0.0f},
        {"Soft: Glass EP", -0.73f},
        {"Motion: Wah Sweep", 0.37f},
        {"Motion: Tempo Gate", -4.33f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Motion: S&H Bubbles", 0.0f, 6},
        {"Motion: PWM Drift", -1.1f},
        {"Pad: Ladder Strings", -2.81f},
        {"Pad: Slow Noise Air", -0.5f},
        {"Pad: Unison Choir", -1.68f},
        {"Pad: Wide Pan", 0.53f},
        {"Bell: VPM Chime", -1.55f},
        {"Bell: Ring X-Mod", -2.3f},
        {"Bell: Resonant Tick", -2.22f},
        {"Arp: Up Pluck", -0.26f},
        // Quiet by character: its level parameter is at its highest.
        {"Arp: Random Bleeps", 0.0f, 6},
        // Quiet by character: its level parameter is at its highest.
        {"Arp: Octave Bass", 0.0f, 6},
        // Quiet by character: its level parameter is at its highest.
        {"Arp: Pan Sequence", 0.0f, 6},
        {"Basic: LPF12 Saw", 0.37f},
        {"Basic: LPF24 Saw", -0.32f},
        {"Basic: HPF Saw", -1.34f},
        {"Basic: BPF Saw", 2.01f},
        {"Basic: SR4 Saw", 0.0f},
        {"Basic: VQ40 Saw", -2.66f},
    };
    return levels;
}

} // namespace hespa_resources
