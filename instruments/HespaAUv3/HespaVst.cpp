/*
 * Defines how Hespa describes its program rows and compares effect slots, and holds the one
 * explicit instantiation of the family's instrument class, which the header declares extern.
 */
#include "HespaAUv3/HespaVst.h"

#include <cstring>

#include "synth/FamilyVstImpl.h"

namespace velmar::sorvik::plugin::hespa {

using C = synth::SynthBankChunk;

synth::PARAM_DESC HespaFamily::ProgRow(const Identity& identity, int index,
                                       const synth::FamilyToneGenerator*) {
    return identity.progRow != nullptr ? identity.progRow(index) : HespaParameterTables::ProgRow(index);
}

bool HespaFamily::SlotRecordsEqual(const uint8_t* edit, const uint8_t* stored) noexcept {
    const auto* a = reinterpret_cast<const char*>(edit);
    const auto* b = reinterpret_cast<const char*>(stored);
    // The name test stops at 32 bytes, so a full field needs no terminator, and leftovers after
    // one do not count.
    return C::ReadI32(edit + C::kFxSlotWord) == C::ReadI32(stored + C::kFxSlotWord) &&
           strnlen(a, 32) == strnlen(b, 32) && std::strncmp(a, b, 32) == 0;
}

} // namespace velmar::sorvik::plugin::hespa

template class velmar::sorvik::plugin::synth::FamilyVst<velmar::sorvik::plugin::hespa::HespaFamily>;
