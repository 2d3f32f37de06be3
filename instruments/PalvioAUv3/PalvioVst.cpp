/*
 * Gives the shared instrument template its per-identity choices and instantiates it. A hook set in
 * the identity replaces or follows the built-in step, and a null one leaves the built-in behaviour
 * alone. Stored blocks are tested by version and upgraded in place.
 */
#include "PalvioAUv3/PalvioVst.h"

#include <algorithm>
#include <cstring>

#include "synth/FamilyVstImpl.h"

namespace velmar::sorvik::plugin::palvio {

synth::PARAM_DESC PalvioFamily::ProgRow(const Identity& identity, int index,
                                        const synth::FamilyToneGenerator* tg) {
    // Without multisounds the PCM rows still keep one (silent) choice.
    const int multisounds = std::max(1, tg != nullptr ? tg->GetMultiSoundCount() : 1);
    return identity.progRow != nullptr ? identity.progRow(index, multisounds)
                                       : PalvioParameterTables::ProgRow(index, multisounds);
}

// Compares everything up to and including the four-byte word at kFxSlotWord; bytes after it do not
// count.
bool PalvioFamily::SlotRecordsEqual(const uint8_t* edit, const uint8_t* stored) noexcept {
    return std::memcmp(edit, stored, PalvioChunk::kFxSlotWord + 4) == 0;
}

bool PalvioFamily::NeedsMigration(const uint8_t* block, const Identity& identity) noexcept {
    return PalvioChunk::ReadI32(block + PalvioChunk::kDataVersionOffset) < identity.dataVersion;
}

void PalvioFamily::Migrate(uint8_t* block, const Identity& identity) noexcept {
    // Read once before either step, so the second one gets the version the block arrived with even
    // if the first rewrites that word.
    const int32_t stored = PalvioChunk::ReadI32(block + PalvioChunk::kDataVersionOffset);
    if (stored <= PalvioChunk::kMigrateUpTo)
        (identity.migrateOldData != nullptr ? identity.migrateOldData : &PalvioChunk::MigrateOldData)(block);
    if (identity.migrateAfterPalvio != nullptr && stored < identity.dataVersion)
        identity.migrateAfterPalvio(block, stored);
}

} // namespace velmar::sorvik::plugin::palvio

// Pairs with the extern template declaration in the header, so the member code is emitted here.
template class velmar::sorvik::plugin::synth::FamilyVst<velmar::sorvik::plugin::palvio::PalvioFamily>;
