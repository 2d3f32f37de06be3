#pragma once

// Written by program-levels (tools/program_levels, `program-levels calibrate Fornel`): each
// factory program's level trim, added to the program's own level, so the reference
// phrase sits at the reference loudness. A third number is the program's band in dB
// when it is not 3; the comment above such a line says why. Comments are kept when the
// tool rewrites the table.

#include "ProgramLevels.h"

namespace fornel_resources {

inline const velmar::sorvik::tools::ProgramLevels& fornelProgramLevels() {
    static const velmar::sorvik::tools::ProgramLevels levels = {
        {"Init Program", -8.3f},
        // Quiet by character: its level parameter is at its highest.
        {"Lead: Pulse Hero", 0.0f, 6},
        {"Lead: Chirp Sweep", 17.0f},
        // Quiet by character: its level parameter is at its highest.
        {"Lead: Echo Repeat", 16.56f, 6},
        {"Lead: Saw Glide", -8.28f},
        {"Lead: Square Vibrato", 0.0f},
        {"Bass: Triangle Sub", 13.02f},
        {"Bass: Pulse Pluck", 8.34f},
        // Quiet by character: its level parameter is at its highest.
        {"Bass: Acid Reso", 0.0f, 6},
        {"Bass: Octave Slap", 20.82f},
        {"Bell: Glass Chime", 0.0f},
        {"Bell: Marimba Drops", 34.11f},
        {"Bell: Music Box", -53.71f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Key: Chip Piano", 15.98f, 6},
        {"Key: E.Piano Tines", 23.14f},
        {"Key: Harp Release", 20.73f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Key: Clav Funk", 0.0f, 6},
        {"Key: Drawbar Organ", -50.18f},
        {"Pad: Chip Strings", -45.5f},
        {"Pad: Slow Sweep", -54.6f},
        {"Pad: Vox Choir", -38.22f},
        {"Pad: Drift Vector", -66.87f},
        // Quiet by character: its level parameter is at its highest.
        {"Chord: Major Stab", 18.44f, 6},
        {"Chord: Minor Gate", 8.28f},
        // Quiet by character: its level parameter is at its highest.
        {"Chord: Arcade Hit", 21.25f, 6},
        // Quiet by character: its level parameter is at its highest.
        {"Seq: Triplet Echo", 17.05f, 6},
        {"Seq: Sample Hold", 22.31f},
        {"Seq: Octave Steps", 17.0f},
        // Quiet by character: its level parameter is at its highest.
        {"Seq: Delay Cascade", 18.55f, 6},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Drum: Arcade Kit", 16.6f, 6},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Drum: Chip Kit", 0.0f, 6},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Drum: Lo-Fi Kit", 17.0f, 6},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Drum: Console Kit", 16.6f, 6},
        {"FX: Laser Zap", 19.44f},
        {"FX: Noise Wind", 0.0f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"FX: Metal Ring", 0.0f, 6},
        {"FX: Power Up", -24.5f},
        {"FX: Coin Blip", 19.2f},
    };
    return levels;
}

} // namespace fornel_resources
