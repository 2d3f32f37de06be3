#pragma once

// Written by program-levels (tools/program_levels, `program-levels calibrate Jaspin`): each
// factory program's level trim, added to the program's own level, so the reference
// phrase sits at the reference loudness. A third number is the program's band in dB
// when it is not 3; the comment above such a line says why. Comments are kept when the
// tool rewrites the table.

#include "ProgramLevels.h"

namespace jaspin_resources {

inline const velmar::sorvik::tools::ProgramLevels& jaspinProgramLevels() {
    static const velmar::sorvik::tools::ProgramLevels levels = {
        {"Init Program", -3.45f},
        {"Lead: Twin Sync", -0.44f},
        {"Lead: Bite Square", 2.01f},
        {"Lead: LFO Sync Sweep", 1.54f},
        {"Lead: Square Solo", -0.29f},
        {"Lead: Unison Sync", 0.25f},
        {"Lead: VQ40 Scream", 0.82f},
        {"Bass: Sync Punch", -2.51f},
        {"Bass: Sub Octave", 1.71f},
        {"Bass: X-Mod Growl", 1.31f},
        {"Bass: Acid SR4", 1.24f},
        {"Bass: Pulse Pluck", 3.57f},
        {"Bass: VQ40 Wobble", 2.47f},
        {"Sync: Bell Pairs", -1.78f},
        {"Sync: Metal Keys", 0.25f},
        {"Sync: Env Sweep", -1.25f},
        {"Sync: Wheel Scan", 1.39f},
        {"Pad: PWM Strings", -1.72f},
        {"Pad: Sync Choir", 2.62f},
        {"Pad: Warm Unison", -0.67f},
        {"Pad: Glass HPF", 2.39f},
        {"Pad: Slow Filter", -1.87f},
        {"Brass: Sync Horns", -1.96f},
        {"Brass: Stab", 0.83f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Keys: Sync Clav", 1.98f, 6},
        {"Keys: Gate Organ", -2.08f},
        {"Keys: Electric", -1.72f},
        {"Hit: Chord Memory", -1.97f},
        {"Pluck: Sync Harp", 1.1f},
        {"Arp: Sync Cascade", 0.0f},
        {"Arp: Full Blips", 5.5f},
        {"Arp: Up-Down PWM", 3.97f},
        {"Arp: Latch Gate", 5.1f},
        {"FX: Noise Sweep", -0.7f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"FX: Ring Sync", -0.15f, 6},
        {"FX: Random Slaves", -0.92f},
        {"Basic: LPF12 Saw", -2.01f},
        {"Basic: LPF24 Saw", -3.07f},
        {"Basic: HPF Saw", -2.94f},
        {"Basic: BPF Saw", 0.79f},
        {"Basic: SR4 Saw", -2.21f},
        {"Basic: VQ40 Saw", -4.43f},
    };
    return levels;
}

} // namespace jaspin_resources
