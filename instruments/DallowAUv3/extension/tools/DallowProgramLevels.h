#pragma once

// Written by program-levels (tools/program_levels, `program-levels calibrate Dallow`): each
// factory program's level trim, added to the program's own level, so the reference
// phrase sits at the reference loudness. A third number is the program's band in dB
// when it is not 3; the comment above such a line says why. Comments are kept when the
// tool rewrites the table.

#include "ProgramLevels.h"

namespace dallow_resources {

inline const velmar::sorvik::tools::ProgramLevels& dallowProgramLevels() {
    static const velmar::sorvik::tools::ProgramLevels levels = {
        {"Init Program", 1.84f},
        {"Grand Piano", 0.0f},
        {"Bright Piano", 1.27f},
        {"Honky Tonk", 2.46f},
        {"Piano Strings", -0.83f},
        {"Tine E.Piano", 0.0f},
        {"Drive E.Piano", 0.31f},
        {"Drawbar Organ", -0.35f},
        {"Rock Organ", -2.15f},
        {"Funky Clav", 1.9f},
        {"Nylon Pluck", -0.44f},
        {"Silk Strings", -0.45f},
        {"Slow Strings", -1.66f},
        {"Choir Aahs", -1.64f},
        {"Warm Pad", -0.59f},
        {"Sweep Pad", -1.02f},
        {"Glass Voices", -1.41f},
        {"Church Bell", -0.48f},
        {"Tubular Chimes", -0.3f},
        {"Music Box", -1.59f},
        {"Vibraphone", -0.5f},
        {"Marimba", 1.64f},
        {"Finger Bass", -1.71f},
        {"Pick Bass", -1.97f},
        {"Resonant Bass", -1.98f},
        {"Sub Bass", -0.84f},
        {"Brass Section", -1.57f},
        {"Solo Flute", -2.89f},
        {"Digi Lead", -2.2f},
        {"Supersaw PCM", 0.52f},
        {"Drum Kit", 0.0f},
        {"Lo-Fi Kit", 0.0f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Noise Sweep", 0.0f, 6},
        {"Wood And Metal", 1.52f},
        {"Analog Strings", -1.67f},
        {"EP Saw Pad", -1.55f},
        {"Bell Pad", -2.06f},
        {"Sync Bells", 2.36f},
        {"Choir PWM", -2.04f},
        {"Acid Layer", 1.56f},
        {"Arp Marimba", -2.1f},
        {"Vector Sweep", -1.07f},
        {"Vector Keys", 1.32f},
    };
    return levels;
}

} // namespace dallow_resources
