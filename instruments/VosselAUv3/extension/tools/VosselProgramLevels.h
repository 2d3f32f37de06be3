#pragma once

// Written by program-levels (tools/program_levels, `program-levels calibrate Vossel`): each
// factory program's level trim, added to the program's own level, so the reference
// phrase sits at the reference loudness. A third number is the program's band in dB
// when it is not 3; the comment above such a line says why. Comments are kept when the
// tool rewrites the table.

#include "ProgramLevels.h"

namespace vossel_resources {

inline const velmar::sorvik::tools::ProgramLevels& vosselProgramLevels() {
    static const velmar::sorvik::tools::ProgramLevels levels = {
        // Quiet for headroom: louder, the output limiter flattens its dense chord into an offset.
        {"Init Program", -75.05f, 6},
        {"Lead: Square Hero", -70.73f},
        {"Lead: Octave Pulse", -75.95f},
        {"Lead: Detune Stack", -81.5f},
        {"Lead: Mono Glide", -43.93f},
        // Quiet for headroom: louder, the output limiter flattens its dense chord into an offset.
        {"Lead: Chirp", -71.21f, 6},
        {"Lead: Echo Whistle", -64.1f},
        {"Lead: Drawn Reed", -50.12f},
        {"Bass: Triangle Sub", -51.24f},
        // Quiet for headroom: louder, the output limiter flattens its dense chord into an offset.
        {"Bass: Pulse Pluck", -58.04f, 6},
        {"Bass: Mono Slide", -43.93f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Bass: Stack Growl", -81.16f, 6},
        {"Bass: Octave Drop", -56.89f},
        // Quiet for headroom: louder, the output limiter flattens its dense chord into an offset.
        {"Pad: Sine Choir", -74.17f, 6},
        // Quiet for headroom: louder, the output limiter flattens its dense chord into an offset.
        {"Pad: Warm Stack", -69.09f, 6},
        // Quiet for headroom: louder, the output limiter flattens its dense chord into an offset.
        {"Pad: Glass Drift", -73.56f, 6},
        // Quiet for headroom: louder, the output limiter flattens its dense chord into an offset.
        {"Pad: Drawn Strings", -58.36f, 6},
        {"Bell: Glass Chime", -19.7f},
        {"Bell: Music Box", -39.16f},
        {"Bell: Metal Tine", -32.97f},
        {"Bell: Echo Bell", -36.9f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Arp: Echo Square", -46.57f, 6},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Arp: Triplet Pulse", -64.83f, 6},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Arp: Ramp Repeats", -42.84f, 6},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale,
        // and its five echoes pile up to full scale under song-dense playing 3 steps louder.
        {"Arp: Chip Cascade", -34.58f, 6},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Perc: Noise Snare", -48.41f, 6},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Perc: Hi-Hat", -31.38f, 6},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Perc: Chip Kick", -46.52f, 6},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Perc: Tom Drop", -38.38f, 6},
        {"Perc: Noise Crash", -53.72f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"SFX: Laser Zap", -55.18f, 6},
        // Quiet for headroom: louder, the output limiter flattens its dense chord into an offset.
        {"SFX: Power Up", -81.5f, 6},
        {"SFX: Coin", -55.02f},
        {"SFX: Siren", -60.73f},
        {"SFX: Explosion", -54.9f},
        {"SFX: Wobble Drone", -68.58f},
    };
    return levels;
}

} // namespace vossel_resources
