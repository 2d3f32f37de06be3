#pragma once

// Written by program-levels (tools/program_levels, `program-levels calibrate Soltra`): each
// factory program's level trim, added to the program's own level, so the reference
// phrase sits at the reference loudness. A third number is the program's band in dB
// when it is not 3; the comment above such a line says why. Comments are kept when the
// tool rewrites the table.

#include "ProgramLevels.h"

namespace soltra_resources {

inline const velmar::sorvik::tools::ProgramLevels& soltraProgramLevels() {
    static const velmar::sorvik::tools::ProgramLevels levels = {
        {"Init Program", 0.54f},
        {"Lead: Spread Saws", -0.48f},
        {"Lead: Sync Scream", -3.22f},
        {"Lead: X-Mod Bite", -0.68f},
        {"Lead: VQ40 Squelch", -1.59f},
        {"Lead: Sine Whistle", -0.29f},
        {"Lead: Dual Sync X-Mod", -1.93f},
        {"Bass: SR4 Sub", -1.95f},
        {"Bass: Acid VQ40", -2.4f},
        {"Bass: X-Mod Wobble", 1.16f},
        {"Bass: Unison Fat", 0.0f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Bass: VPM Pluck", 0.91f, 6},
        {"Bass: Sync Punch", -3.16f},
        {"Pad: Wide Strings", 0.0f},
        {"Pad: PWM Warmth", -0.57f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Pad: BPF Choir", 0.74f, 6},
        {"Pad: HPF Air", -2.31f},
        {"Pad: VPM Glass", 0.0f},
        {"Pad: Chord Memory", 0.47f},
        {"Keys: VPM Electric", 0.0f},
        {"Keys: Poly Pulse", 0.0f},
        {"Keys: Organ Drawbars", 0.74f},
        {"Keys: Clav BPF", 3.22f},
        {"Keys: Sync X-Mod Bell", 0.0f},
        {"Brass: Unison Stab", 0.34f},
        {"Brass: Sync Horns", 0.0f},
        {"FX: Noise Sweep", -2.98f},
        {"FX: Sample Hold Bleeps", 0.0f},
        {"FX: Grain Drone", 0.76f},
        {"Arp: Up Pluck", 0.0f},
        // Quiet by character: its level parameter is at its highest.
        {"Arp: Random VQ40", 4.0f, 6},
        {"Arp: Octave Down SR4", 0.0f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Arp: Latched Spread", 1.56f, 6},
        {"Basic: LPF12 Saw", -0.28f},
        {"Basic: LPF24 Saw", -0.96f},
        {"Basic: HPF Saw", -2.28f},
        {"Basic: BPF Saw", 0.75f},
        {"Basic: SR4 Saw", -0.65f},
        {"Basic: VQ40 Saw", -3.43f},
    };
    return levels;
}

} // namespace soltra_resources
