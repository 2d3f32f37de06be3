/*
 * Writes 32-byte chunk headers field by field and upgrades older data blocks in place, running the
 * base class migration before Palvio's own step.
 */
#include "PalvioAUv3/PalvioChunk.h"

#include <cstring>

namespace velmar::sorvik::plugin::palvio {

void PalvioChunk::WriteHeader(uint8_t* at, uint32_t magic, int32_t byteSize, uint32_t flags,
                              uint32_t code) noexcept {
    WriteI32(at + kHeaderMagic, int32_t(magic));
    WriteI32(at + kHeaderByteSize, byteSize);
    WriteI32(at + kHeaderFormat, 1);
    WriteI32(at + kHeaderFlags, int32_t(flags));
    WriteI32(at + kHeaderCode, int32_t(code));
    WriteI32(at + kHeaderVersion, 1);
    std::memset(at + 24, 0, 8);
}

void PalvioChunk::MigrateOldData(uint8_t* block) noexcept {
    // Read before the base migration, so the test below uses the incoming version whatever that
    // call writes: 1538 clears the slots, 1539 keeps them.
    const int32_t version = ReadI32(block + kDataVersionOffset);
    SynthBankChunk::MigrateOldData(block);
    // Version 1539 changed the effect slots again: older slot records are cleared.
    if (version <= 1538)
        ForEveryProgram(block, true, [](uint8_t* p) { std::memset(p + kProgFxSlot, 0, 2 * kFxSlotSize); });
}

} // namespace velmar::sorvik::plugin::palvio
