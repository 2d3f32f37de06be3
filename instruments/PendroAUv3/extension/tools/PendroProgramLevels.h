#pragma once

// Written by program-levels (tools/program_levels, `program-levels calibrate Pendro`): each
// factory program's level trim, added to the program's own level, so the reference
// phrase sits at the reference loudness. A third number is the program's band in dB
// when it is not 3; the comment above such a line says why. Comments are kept when the
// tool rewrites the table.

#include "ProgramLevels.h"

namespace pendro_resources {

inline const velmar::sorvik::tools::ProgramLevels& pendroProgramLevels() {
    static const velmar::sorvik::tools::ProgramLevels levels = {
        {"Init Program", -5.62f},
        {"Pad: Wide Stack", -4.34f},
        {"Pad: Glass Fifths", -4.0f},
        {"Pad: PWM Choir", -1.82f},
        {"Pad: Dark Drift", -5.74f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Pad: Noise Shimmer", -5.71f, 6},
        {"Pad: SR4 Swell", -5.45f},
        {"Strings: Ensemble", -4.84f},
        {"Strings: Octave Section", -1.96f},
        {"Strings: Slow Violas", -3.3f},
        {"Brass: Stack Fanfare", -4.93f},
        {"Brass: Soft Horns", -3.22f},
        {"Brass: Fifth Stabs", -3.56f},
        {"Lead: Supersaw", -6.78f},
        {"Lead: Square Duo", -3.24f},
        {"Lead: Thin Pulse", -1.43f},
        {"Lead: Glide Saw", -3.83f},
        {"Lead: Noise Flute", -2.0f},
        {"Bass: Four Saw", -3.24f},
        {"Bass: Sub Octaves", -4.92f},
        {"Bass: Acid Ladder", -4.58f},
        {"Bass: VQ40 Round", -2.73f},
        {"Bass: Pulse Pluck", -1.91f},
        {"Keys: Organ Drawbars", -4.84f},
        {"Keys: Pluck Stack", -4.39f},
        {"Keys: Chord Stab", -1.0f},
        {"Keys: Bell Partials", -3.68f},
        {"Motion: Pan Walk", -3.35f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Motion: Tempo Gate", -6.65f, 6},
        {"Motion: S&H Filter", -3.46f},
        {"Arp: Stereo Arp", -1.75f},
        {"Arp: Up Fifths", -5.1f},
        {"Arp: Random Unison", -4.45f},
        {"FX: Rising Storm", -2.64f},
        {"FX: Siren", -2.56f},
        {"FX: Detune Cloud", -4.0f},
        {"Basic: LPF12 Saw", -2.32f},
        {"Basic: LPF24 Saw", -3.0f},
        {"Basic: HPF Saw", -4.51f},
        {"Basic: BPF Saw", -1.8f},
        {"Basic: SR4 Saw", -2.69f},
        {"Basic: VQ40 Saw", -3.14f},
    };
    return levels;
}

} // namespace pendro_resources
