/*
 * Connects the Varnel tone generator to the shared instrument class. The constructor hands the
 * base class an identity built on the spot, and its two function pointers let the base create the
 * tone generator and look up program rows through this file's code.
 */
#include "VarnelAUv3/VASmoothPitchVst.h"

#include <memory>

#include "VarnelAUv3/VASmoothPitchTG.h"

namespace velmar::quenrel {

namespace {

using velmar::sorvik::plugin::hespa::HespaParameterTables;
using velmar::sorvik::plugin::hespa::HespaVst;
namespace synth = velmar::sorvik::plugin::synth;

std::unique_ptr<synth::FamilyToneGenerator> makeToneGenerator() {
    return std::make_unique<synth::FamilyToneGeneratorAdapter<VASmoothPitchTG>>();
}

HespaVst::FamilyIdentity varnelIdentity() {
    HespaVst::FamilyIdentity identity;
    identity.code = VASmoothPitchVst::kVarnelCode;
    identity.diagnosticName = "VASmoothPitchVst";
    identity.productName = "Varnel";
    identity.makeToneGenerator = &makeToneGenerator;
    identity.progRow = &VASmoothPitchVst::VarnelProgRow;
    return identity;
}

} // namespace

VASmoothPitchVst::VASmoothPitchVst(audioMasterCallback callback) : HespaVst(callback, varnelIdentity()) {}

synth::PARAM_DESC VASmoothPitchVst::VarnelProgRow(int index) {
    // Starting from the family row keeps every field that is not overwritten below, so the other
    // indices return exactly what the family table holds.
    synth::PARAM_DESC row = HespaParameterTables::ProgRow(index);
    // VCO 1-4 Semitone: a continuous pitch, exchanged in hundredths of a semitone.
    if (index == 2 || index == 6 || index == 10 || index == 14) {
        row.format = 32;
        row.count = 0;
        row.texts = nullptr;
        row.min = -24.0f;
        row.max = 24.0f;
        row.def = 0.0f;
    }
    return row;
}

} // namespace velmar::quenrel
