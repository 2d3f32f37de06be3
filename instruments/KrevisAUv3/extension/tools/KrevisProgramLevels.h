#pragma once

// Written by program-levels (tools/program_levels, `program-levels calibrate Krevis`): each
// factory program's level trim, added to the program's own level, so the reference
// phrase sits at the reference loudness. A third number is the program's band in dB
// when it is not 3; the comment above such a line says why. Comments are kept when the
// tool rewrites the table.

#include "ProgramLevels.h"

namespace krevis_resources {

inline const velmar::sorvik::tools::ProgramLevels& krevisProgramLevels() {
    static const velmar::sorvik::tools::ProgramLevels levels = {
        {"Init Program", -34.29f},
        {"EP Tine Classic", -5.18f},
        {"EP Tine Tremolo", -21.6f},
        {"EP Auto Pan", -21.54f},
        {"EP Phaser", -34.06f},
        {"EP Small Phase", -32.24f},
        {"EP Chorus", -54.03f},
        {"EP Wah Funk", -30.31f},
        {"EP Cabinet Amp", 14.39f},
        {"Reed Wurly", -33.71f},
        {"Reed Drive", 130.0f},
        {"Reed Tremolo", -21.94f},
        {"Reed Stage", -33.88f},
        {"Stage Tines", -21.26f},
        {"Vintage Tine", -40.64f},
        {"Grand Piano", -11.43f},
        {"Grand Stereo", -15.24f},
        {"Piano Bright", -45.54f},
        {"Piano Room", -16.51f},
        {"Piano & Strings", -22.86f},
        {"Clav Funk", -34.29f},
        {"Clav Wah", -6.35f},
        {"Clav Box Mute", -20.32f},
        {"Clav Phase", -13.97f},
        {"Organ Jazz", -64.77f},
        {"Organ Full Rock", -17.78f},
        {"Organ Gospel", -55.88f},
        {"Organ Works Full", -30.48f},
        {"Strings Wide", -27.94f},
        // Quiet for headroom: louder, its dense chord reaches full scale, where the clamp leaves an offset.
        {"Strings Slow", -57.13f, 6},
        {"Pad Warm", -11.8f},
        {"Pad Sweep", -53.1f},
        {"Choir Aah", -25.4f},
        {"Choir Ooh", -25.4f},
        {"Choir Vowels", -36.83f},
        {"Expansion Str", -17.78f},
        {"EP & Pad", -35.91f},
        {"EP & Strings", -38.83f},
        {"Organ & Choir", -45.72f},
        {"Bell & Pad Oct", -41.91f},
        {"Vel Piano/EP", -45.65f},
        {"Finger Bass", 130.0f},
        {"Synth Bass", -24.13f},
        {"Preset Bass", -40.64f},
        {"Bells Bright", -40.64f},
        {"Marimba", -45.72f},
        {"Vibes Tremolo", -44.41f},
        {"Celesta", -50.8f},
        {"Synced Delay EP", -25.39f},
        {"Tape Echo Keys", -26.75f},
        {"Talking Saw", -62.23f},
        {"Ring Bells", -59.69f},
        {"Square Lead", -13.97f},
        {"Vox Filter", 130.0f},
        {"Brass Stack", 0.0f},
        {"Flute Valve", 0.0f},
        {"Preset Organ", 0.0f},
    };
    return levels;
}

} // namespace krevis_resources
