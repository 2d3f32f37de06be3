#pragma once

// Written by program-levels (tools/program_levels, `program-levels calibrate Medrin`): each
// factory program's level trim, added to the program's own level, so the reference
// phrase sits at the reference loudness. A third number is the program's band in dB
// when it is not 3; the comment above such a line says why. Comments are kept when the
// tool rewrites the table.

#include "ProgramLevels.h"

namespace medrin_resources {

inline const velmar::sorvik::tools::ProgramLevels& medrinProgramLevels() {
    static const velmar::sorvik::tools::ProgramLevels levels = {
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Init Program", -3.94f, 6},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Road Break", 0.68f, 6},
        {"Dusty Break", -7.29f},
        {"Reverse Tails", 2.42f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Break Chopper", -5.7f, 6},
        {"Tape Break", 0.0f},
        {"Latched Breaks", -10.26f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Straight Kit", -8.5f, 6},
        {"Waltz Kit", -4.23f},
        {"Shuffle Kit", 26.26f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Jungle Kit", -11.35f, 6},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Pitched Kit", 0.4f, 6},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Tight Kit", 18.26f, 6},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Conga Walk", -3.38f, 6},
        {"Clave Six", -1.93f},
        {"Bell Market", -4.72f},
        {"Wide Hands", -3.42f},
        {"Hand Drum Stack", 9.01f},
        {"Saw Arp", -15.52f},
        {"Night Drive", -3.87f},
        {"Triplet Lead", 2.59f},
        {"Bell Steps", -16.75f},
        {"Harp Waltz", 2.54f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Plucked Fifths", 2.25f, 6},
        {"Sub Walk", -16.64f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Rolling Bass", -13.22f, 6},
        {"Lilt Bass", -24.29f},
        {"Octave Bass", 0.0f},
        {"Soul Keys", 13.96f},
        // Quiet by character: its level parameter is at its highest.
        {"Slow Waltz Pad", 47.27f, 6},
        {"Uptown Chords", 11.69f},
        {"Voice Ah Oh", 20.76f},
        {"Choir Steps", 9.17f},
        {"Chant Air", 17.54f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Break Set", -15.46f, 6},
        {"Groove Set", 0.0f},
        {"Tonal Set", 0.0f},
        {"Sixteenth Set", -8.5f},
    };
    return levels;
}

} // namespace medrin_resources
