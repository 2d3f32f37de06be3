#pragma once

// Written by program-levels (tools/program_levels, `program-levels calibrate Glenth`): each
// factory program's level trim, added to the program's own level, so the reference
// phrase sits at the reference loudness. A third number is the program's band in dB
// when it is not 3; the comment above such a line says why. Comments are kept when the
// tool rewrites the table.

#include "ProgramLevels.h"

namespace glenth_resources {

inline const velmar::sorvik::tools::ProgramLevels& glenthProgramLevels() {
    static const velmar::sorvik::tools::ProgramLevels levels = {
        {"Init Program", 1.52f},
        {"Key: Grand Piano", 0.39f},
        // A driven piano whose loudness does not follow its level; left at its own level.
        {"Key: Rock Piano", -0.57f},
        {"Key: Tine E.Piano", -2.01f},
        {"Key: FM Keys", 0.37f},
        {"Key: Funk Clav", 1.16f},
        {"Key: Wah Clav", -2.85f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Key: Harpsichord", -1.24f, 6},
        {"Key: Jazz Organ", -2.36f},
        {"Key: Overdrive Organ", -6.42f},
        {"Key: Church Organ", -2.2f},
        {"Key: Musette", -0.48f},
        {"Str: Ensemble", -2.97f},
        {"Str: Octave Section", -2.59f},
        {"Str: Pizzicato", 1.69f},
        {"Str: Choir Aah", -3.37f},
        {"Str: Ooh Voices", -2.74f},
        {"Brs: Section", -2.22f},
        // Its compressor and drive follow the level, which does not change its loudness
        // until the level silences it; left at its own level.
        {"Brs: Driven Stabs", 1.11f},
        {"Brs: Swell Horns", 0.0f},
        {"Brs: Flute", -3.56f},
        {"Brs: Breathy Flute", -3.33f},
        // Loud by character: a driven bass whose loudness does not follow its level; left at
        // its own level.
        {"BL: Finger Bass", -0.88f, 6},
        {"BL: Mono Synth Bass", -4.51f},
        {"BL: FM Bass", -1.81f},
        {"BL: Clipped Bass", -5.21f},
        {"BL: Saw Lead", -1.76f},
        {"BL: Square Lead", -2.17f},
        {"BL: Fuzz Lead", -7.98f},
        {"BL: Whistle Lead", -2.9f},
        {"Syn: Warm Pad", -3.41f},
        {"Syn: Sweep Pad", -1.12f},
        {"Syn: Unison Saws", -3.45f},
        {"Syn: Arp Pluck", -1.97f},
        {"Syn: Gated Square", -2.48f},
        {"Syn: Ring Bells", -4.62f},
        {"Mis: Nylon Guitar", 0.0f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Mis: Sitar", 0.31f, 6},
        {"Mis: Marimba", 1.09f},
        {"Mis: Vibraphone", 0.4f},
        {"Mis: Kalimba", 1.0f},
        {"Mis: Tubular Bells", 0.0f},
        {"Mis: Drum Kit", -0.73f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Mis: Wind Noise", -0.9f, 6},
    };
    return levels;
}

} // namespace glenth_resources
