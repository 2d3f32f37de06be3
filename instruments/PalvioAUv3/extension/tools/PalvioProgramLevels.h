#pragma once

// Written by program-levels (tools/program_levels, `program-levels calibrate Palvio`): each
// factory program's level trim, added to the program's own level, so the reference
// phrase sits at the reference loudness. A third number is the program's band in dB
// when it is not 3; the comment above such a line says why. Comments are kept when the
// tool rewrites the table.

#include "ProgramLevels.h"

namespace palvio_resources {

inline const velmar::sorvik::tools::ProgramLevels& palvioProgramLevels() {
    static const velmar::sorvik::tools::ProgramLevels levels = {
        {"Init Program", 0.0f},
        {"Warm Pad", -3.06f},
        {"Glass Pad", -2.9f},
        {"Sweep Pad", 0.0f},
        {"Unison Choir Pad", -0.58f},
        {"Dark SR4 Pad", -4.0f},
        {"Warm Strings", 0.42f},
        {"Chamber Strings", 0.77f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Pizzicato Strings", 0.0f, 6},
        {"Four Saw Strings", 0.75f},
        {"Unison Brass", -0.48f},
        {"Poly Brass", 1.12f},
        {"Sync Brass", -0.16f},
        {"Soft Horns", 0.57f},
        {"Sync Lead", -1.5f},
        {"Square Lead", -0.33f},
        {"X-Mod Lead", -1.0f},
        {"VPM Lead", 0.0f},
        {"Screamer Lead", -0.12f},
        {"Gliding Lead", -0.69f},
        {"Mono Sub Bass", -0.08f},
        {"Acid Bass", -0.27f},
        {"Pulse Bass", 0.0f},
        {"VQ40 Bass", -0.03f},
        {"Unison Bass", 0.31f},
        {"Pure Triangle", 1.38f},
        {"Poly Keys", 0.42f},
        {"Electric Piano", 0.75f},
        {"Clav Keys", -3.11f},
        {"Organ Drawbars", 0.0f},
        {"Chord Memory Stabs", 0.0f},
        {"Original Poly Lead", 0.0f},
        {"Nylon Pluck", 0.0f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Bright Pluck", 0.0f, 6},
        {"Harp Pluck", 0.63f},
        {"Koto Pluck", 0.0f},
        {"Arp Pluck", 0.0f},
        // Quiet by character: its level parameter is at its highest.
        {"Synced Arp Up", 0.0f, 6},
        // Quiet by character: its level parameter is at its highest.
        {"Random Arp", 0.0f, 6},
        {"Up Down Arp", -0.53f},
        {"Down Arp Bells", -3.74f},
        {"PCM Keys", 0.0f},
        {"PCM Sine Bells", -1.28f},
        {"PCM Saw Ensemble", 0.32f},
        {"PCM Noise Breath", 0.0f},
        {"Noise Sweep FX", -0.55f},
        {"Phase Bells", -1.09f},
        {"Ring Mod Bells", -0.37f},
        {"Grain Drone", -2.17f},
        {"Talking Saw", 1.04f},
        {"Slicer Sequence", 0.0f},
        {"Pump Chords", 0.0f},
        {"Gate Sequence", 0.0f},
        {"Quarter Pulse Pad", 0.0f},
    };
    return levels;
}

} // namespace palvio_resources
