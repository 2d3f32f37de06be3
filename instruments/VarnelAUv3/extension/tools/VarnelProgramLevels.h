#pragma once

// Written by program-levels (tools/program_levels, `program-levels calibrate Varnel`): each
// factory program's level trim, added to the program's own level, so the reference
// phrase sits at the reference loudness. A third number is the program's band in dB
// when it is not 3; the comment above such a line says why. Comments are kept when the
// tool rewrites the table.

#include "ProgramLevels.h"

namespace varnel_resources {

inline const velmar::sorvik::tools::ProgramLevels& varnelProgramLevels() {
    static const velmar::sorvik::tools::ProgramLevels levels = {
        {"Init Program", -3.56f},
        {"Lead: Glide Saw", -0.84f},
        {"Lead: Sync Sweep", -0.78f},
        {"Lead: Unison Stack", -2.81f},
        {"Lead: Fifth Glide", -1.98f},
        {"Lead: Wheel Whistle", -2.5f},
        {"Lead: Screamer", -1.09f},
        {"Bass: SR4 Ladder", -2.55f},
        {"Bass: Sync Punch", -2.57f},
        {"Bass: Sub Glide", -1.78f},
        {"Bass: VPM Growl", -1.24f},
        {"Bass: Unison Wide", -3.25f},
        {"Bass: Resonant BPF", 0.31f},
        {"Pad: Slow Strings", 0.0f},
        {"Pad: Glass VPM", -3.03f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Pad: Unison Cloud", 0.0f, 6},
        {"Pad: Microtonal Drift", -1.77f},
        {"Pad: Tempo Sweep", -1.4f},
        {"Pad: Hollow BPF", 0.0f},
        {"Keys: Poly Pluck", 0.0f},
        {"Keys: VPM E-Piano", -3.17f},
        {"Keys: Bell Partials", -2.94f},
        {"Keys: Clav Sync", 0.0f},
        {"Keys: Organ Four", -1.54f},
        {"Chord: Triad Stab", 0.0f},
        {"Chord: Detuned Memory", -2.86f},
        {"Arp: Up Pluck", 0.0f},
        {"Arp: Random Glass", -2.68f},
        {"Arp: Up/Down Sync", -2.18f},
        {"Arp: Down SR4", -1.45f},
        {"FX: Noise Wind", -0.68f},
        {"FX: Pitch Riser", -0.78f},
        {"FX: Grain Bells", -2.99f},
    };
    return levels;
}

} // namespace varnel_resources
