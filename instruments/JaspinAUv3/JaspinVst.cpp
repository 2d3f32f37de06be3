/*
 * Builds the identity that the base instrument class is constructed with, and carries stored
 * blocks from three arpeggiator ranges to six. The base gets the tone generator factory, the
 * migration step and the program row lookup through that identity. The migration visits the
 * programs of a block and rewrites one float of each in place.
 */
#include "JaspinAUv3/JaspinVst.h"

#include <memory>

#include "JaspinAUv3/JaspinParameterTables.h"
#include "plugin/CParameter.h"

namespace velmar::sorvik::plugin::jaspin {

namespace {

using C = palvio::PalvioChunk;

constexpr int32_t kLastThreeRangeVersion = 1539;

std::unique_ptr<synth::FamilyToneGenerator> makeToneGenerator() {
    return std::make_unique<synth::FamilyToneGeneratorAdapter<JaspinTG>>();
}

void sixRanges(uint8_t* program) {
    uint8_t* at = program + C::kProgParams + 4 * size_t(JaspinParameterTables::kArpRangeRow);
    int n = CParameter::QuantizeToInt(C::ReadF32(at), 3, 0);
    // Old step 1 keeps its number and is stored as 0.2. Old step 2 was the top, so it becomes 5,
    // stored as 1.0; left at 2 it would land in the middle of the six.
    if (n == 2)
        n = JaspinParameterTables::kArpRanges - 1;
    C::WriteF32(at, CParameter::RegulateFromInt(n, JaspinParameterTables::kArpRanges, 0));
}

} // namespace

JaspinVst::JaspinVst(audioMasterCallback callback) : PalvioVst(callback, JaspinIdentity()) {}

palvio::PalvioVst::FamilyIdentity JaspinVst::JaspinIdentity() {
    FamilyIdentity identity;
    identity.code = kInstrumentCode;
    identity.dataVersion = kDataVersion;
    identity.diagnosticName = "JaspinVst";
    identity.productName = "Jaspin";
    identity.makeToneGenerator = &makeToneGenerator;
    identity.migrateAfterPalvio = &MigrateArpRange;
    identity.progRow = &JaspinParameterTables::ProgRow;
    return identity;
}

void JaspinVst::MigrateArpRange(uint8_t* block, int32_t storedVersion) noexcept {
    if (block == nullptr || storedVersion > kLastThreeRangeVersion)
        return;
    C::ForEveryProgram(block, true, &sixRanges);
}

} // namespace velmar::sorvik::plugin::jaspin
