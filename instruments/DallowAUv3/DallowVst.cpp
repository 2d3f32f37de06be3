/*
 * Fills in the identity by which the shared instrument class becomes Dallow, including the factory
 * for its tone generator.
 */
#include "DallowAUv3/DallowVst.h"

#include <memory>

namespace velmar::sorvik::plugin::dallow {

palvio::PalvioVst::FamilyIdentity DallowVst::Identity()
{
    FamilyIdentity identity;
    identity.code = kInstrumentCode;
    identity.dataVersion = kDataVersion;
    identity.diagnosticName = "DallowVst";
    identity.productName = "Dallow";
    identity.makeToneGenerator = []() -> std::unique_ptr<synth::FamilyToneGenerator> {
        return std::make_unique<synth::FamilyToneGeneratorAdapter<DallowTG>>();
    };
    return identity;
}

// Identity is static, so it can be called before the base class is constructed.
DallowVst::DallowVst(audioMasterCallback callback) : PalvioVst(callback, Identity()) {}

} // namespace velmar::sorvik::plugin::dallow
