#pragma once

// Written by program-levels (tools/program_levels, `program-levels calibrate Yorvin`): each
// factory program's level trim, added to the program's own level, so the reference
// phrase sits at the reference loudness. A third number is the program's band in dB
// when it is not 3; the comment above such a line says why. Comments are kept when the
// tool rewrites the table.

#include "ProgramLevels.h"

namespace yorvin_resources {

inline const velmar::sorvik::tools::ProgramLevels& yorvinProgramLevels() {
    static const velmar::sorvik::tools::ProgramLevels levels = {
        {"Init Program", 1.25f},
        {"Piano: Concert Grand", 0.0f},
        {"Piano: Bright Stage", 2.33f},
        {"Piano: Honky Tonk", 2.0f},
        {"Piano: Soft Felt", 0.0f},
        {"EPiano: Tine Tremolo", 0.0f},
        {"EPiano: Chorus Tine", -2.87f},
        {"EPiano: FM Bell Keys", -3.13f},
        {"EPiano: Phased Pad Keys", -0.58f},
        {"Organ: Jazz Drawbars", -2.47f},
        {"Organ: Percussive", -3.63f},
        {"Organ: Rock Full", -6.11f},
        {"Organ: Church Pipes", -2.8f},
        {"Strings: Ensemble", -0.63f},
        {"Strings: Slow Section", 0.59f},
        {"Strings: Pizzicato", 3.07f},
        {"Pad: Warm Analog", -2.69f},
        {"Pad: Swell and Sweep", 0.64f},
        {"Choir: Aah Voices", -2.49f},
        {"Choir: Ooh Chamber", -0.29f},
        {"Choir: Cathedral", -2.0f},
        {"Bell: Tubular", 0.0f},
        {"Bell: Glockenspiel", 0.86f},
        {"Mallet: Marimba", 1.34f},
        {"Mallet: Vibraphone", 0.0f},
        {"Bass: Finger", -2.29f},
        {"Bass: Synth Mono", -5.22f},
        {"Bass: Saw Unison", -5.44f},
        {"Pluck: Nylon Guitar", 0.0f},
        {"Pluck: Concert Harp", -2.69f},
        {"Pluck: Arpeggio Harp", -2.9f},
        {"Brass: Section", -2.62f},
        {"Brass: Stabs", 0.54f},
        {"Wind: Flute", -4.0f},
        {"Lead: Square Mono", -3.49f},
        {"Lead: Detuned Saws", -4.0f},
        {"Lead: Pure Sine", -3.62f},
        {"Drums: Standard Kit", -2.58f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"FX: Wind Noise", -0.36f, 6},
        {"Chip: Triangle Bass", -3.69f},
        {"Chip: Pulse Lead", -3.33f},
        {"Chip: Arpeggio Pulse", -2.2f},
        {"Chip: Jump Square", -2.2f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Chip: Noise Zaps", -1.51f, 6},
        {"Chip: LoFi Square", -3.48f},
    };
    return levels;
}

} // namespace yorvin_resources
