/*
 * Configures the shared PalvioVst base as the Glenth instrument by filling a FamilyIdentity with
 * its code, data version, names, tone generator factory and bank migration.
 */
#include "GlenthAUv3/GlenthVst.h"

#include <memory>

namespace velmar::sorvik::plugin::glenth {

namespace {

// The adapter wraps GlenthTG behind the family interface. The identity stores this function's
// address, so the base decides when the generator is made.
std::unique_ptr<synth::FamilyToneGenerator> makeToneGenerator() {
    return std::make_unique<synth::FamilyToneGeneratorAdapter<GlenthTG>>();
}

palvio::PalvioVst::FamilyIdentity glenthIdentity() {
    palvio::PalvioVst::FamilyIdentity identity;
    identity.code = GlenthVst::kGlenthCode;
    identity.dataVersion = GlenthVst::kGlenthDataVersion;
    identity.diagnosticName = "GlenthVst";
    identity.productName = "Glenth";
    identity.makeToneGenerator = &makeToneGenerator;
    // The family's steps only: no further effect-area reset for 1538 blocks.
    identity.migrateOldData = &synth::SynthBankChunk::MigrateOldData;
    return identity;
}

} // namespace

GlenthVst::GlenthVst(audioMasterCallback callback) : PalvioVst(callback, glenthIdentity()) {}

} // namespace velmar::sorvik::plugin::glenth
