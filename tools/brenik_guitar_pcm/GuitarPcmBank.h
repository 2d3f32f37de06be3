// The wave-sequence instrument's factory PCM bank "GuitarPCM", synthesized: waveguide
// guitars (steel, nylon, clean, jazz, distorted; plucks, harmonics, power chords, strums,
// palm-muted chucks and notes, slides, body knocks), basses, keys and pads, as Feldane
// multisamples at 48 kHz, 16-bit. Wave w of the bank (w >= 32) is multisample w - 32 of
// the list below, in order; the first sixteen are sustained looped tones, the rest mostly
// short one-shots for rhythm patterns. Every tone zone plays its root key at concert pitch
// (key 69 at 440 Hz) with no fine tune. The output is the same bytes on every run.
#pragma once

#include <string>
#include <vector>

#include "FeldaneBankWriter.h"

namespace brenik_guitar_pcm {

// What a multisample holds: one pitched note per zone, a chord per zone (rooted at the
// chord's lowest note), or an unpitched sound on one fixed-pitch zone.
enum class Kind { Tone, Chord, Fixed };

struct BankZone {
    int sample = 0; // the bank sample (and block) it plays
    int root = 60;
    int top = 127;
    // Where the zone's pitch is steady (for checking it), in frames of its sample.
    size_t steadyFrom = 0;
    size_t steadyFrames = 0;
};

struct BankWave {
    std::string name;
    Kind kind = Kind::Tone;
    bool looped = false;
    int file = 0; // sample file: 0 guitars, 1 the other sources
    std::vector<BankZone> zones;
};

struct GuitarPcmBank {
    Clarent::feldane::FeldaneBankWriter writer;
    std::vector<BankWave> waves; // multisample i is wave 32 + i
    bool finite = true;          // false when a take held a NaN or an infinity
};

// The multisample names in bank order.
std::vector<std::string> GuitarPcmWaveNames();

// Synthesizes the whole bank.
GuitarPcmBank BuildGuitarPcmBank();

// Writes "BankMetaData.img", "Samples00.img" and "Samples01.img" into the folder; false
// (nothing written) when a take was not finite or a write failed.
bool WriteGuitarPcmBank(const std::string& folder);

} // namespace brenik_guitar_pcm
