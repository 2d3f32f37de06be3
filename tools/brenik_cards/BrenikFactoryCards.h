// The factory content of the wave-sequence instrument, "Factory.cards": bank 0 holds the
// rhythm patterns (one performance each, played by one patch of one, two or four
// oscillators whose wave sequences are the pattern's variations), the rest of bank 0 and
// banks 1 and 2 are "Init Program" user slots. The records are built in an engine host
// through its parameter interface, and the image is the banks part of its all-data chunk.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/BrenikRecords.h"

class BrenikFx;

namespace velmar::brenik::cards {

// What a rhythm step plays. Every kind has two variants (down and up stroke, two takes);
// the PCM multisample of each is set in one table (BrenikFactoryCards.cpp, kWaves).
enum class WaveKind : uint8_t {
    PluckedNote,
    StrumChord,
    Chuck,
    Harmonic,
    PowerChord,
    Slide,
    Knock,
    Keys,
    Bass,
    Pad,
};
constexpr int kWaveKinds = 10;

// The wave number (32 and up: a PCM multisample) that plays `kind`, variant 0 or 1.
int WaveOf(WaveKind kind, int variant);
// The kind's name as the report and the documentation give it ("strum chord").
const char* WaveKindName(WaveKind kind);

// Number of rhythm patterns at the start of bank 0 (the list ends at the first "Init Program").
int RhythmPatternCount();

// The 14 packed values of effect type 0..55 at the rack's defaults (values the type does
// not carry are 0).
std::array<int, 14> DefaultEffectValues(BrenikFx& rack, int type);
// Writes `values` under the layout of effect `type` into the parameter bytes of slot 0 or 1
// of a packed effect block (21 bytes); false when a value does not fit the layout.
bool PackEffectSlot(uint8_t* block, int slot, int type, const std::array<int, 14>& values);

// The whole library image (12,303,192 bytes). Empty when the engine refuses a record.
std::vector<uint8_t> FactoryCardsImage();
// Writes the image to `path` through a temporary file; false, with the reason, on failure.
bool WriteFactoryCards(const std::string& path, std::string* why);

} // namespace velmar::brenik::cards
