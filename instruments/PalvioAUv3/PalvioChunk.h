#pragma once

// The Palvio all-data block and its chunk form: the synthesizer skeleton's block and bank
// chunk (layout, field access, header checks, deflate/inflate) with Palvio's code, its
// program-name length, the names its instrument class uses for the program images, and
// one migration step beyond the skeleton's (data version 1539).
//
// Compression state belongs to one instance, so instruments in the same process can
// save and load at the same time.

#include <cstddef>
#include <cstdint>

#include "synth/SynthBankChunk.h"

namespace velmar::sorvik::plugin::palvio {

using synth::ChunkCode;

class PalvioChunk : public synth::SynthBankChunk {
public:
    static constexpr uint32_t kInstrumentCode = ChunkCode("PALV");
    static constexpr int32_t kDataVersion = 1539;
    static constexpr int32_t kMigrateUpTo = 1538;
    static constexpr size_t kProgNameChars = 17;
    static constexpr size_t kReservedStrings = 1478252;
    static constexpr size_t kUndoBuffer = kSecondBuffer;
    static constexpr size_t kReference = kCompareBuffer;
    static constexpr size_t kChunkGrowth = kHeaderSize + SynthBankChunk::kChunkGrowth;

    // code and dataVersion: the instrument's (Palvio "PALV" 1539); name: what it calls
    // itself in the diagnostics of refused chunks.
    explicit PalvioChunk(uint32_t code = kInstrumentCode, const char* name = "PalvioVst",
                         int32_t dataVersion = kDataVersion)
        : SynthBankChunk(code, name, dataVersion) {}

    // A chunk header: magic, byte size, format 1, flags, "PALV", version 1, zeros.
    static void WriteHeader(uint8_t* at, uint32_t magic, int32_t byteSize, uint32_t flags,
                            uint32_t code = kInstrumentCode) noexcept;

    // Upgrades a block of data version kMigrateUpTo or lower in place.
    static void MigrateOldData(uint8_t* block) noexcept;

};

} // namespace velmar::sorvik::plugin::palvio
