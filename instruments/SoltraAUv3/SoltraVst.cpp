/*
 * Gives the family instrument class what makes it Soltra: a code, its names and a factory for the
 * tone generator. The constructor passes these on as one identity.
 */
#include "SoltraAUv3/SoltraVst.h"

#include <memory>

namespace velmar::sorvik::plugin::soltra {

namespace {

using Adapter = synth::FamilyToneGeneratorAdapter<SoltraTG>;

std::unique_ptr<synth::FamilyToneGenerator> makeToneGenerator() {
    return std::make_unique<Adapter>();
}

hespa::HespaVst::FamilyIdentity soltraIdentity() {
    hespa::HespaVst::FamilyIdentity identity;
    identity.code = SoltraVst::kSoltraCode;
    identity.diagnosticName = "SoltraVst";
    identity.productName = "Brasko";
    identity.makeToneGenerator = &makeToneGenerator;
    return identity;
}

} // namespace

SoltraVst::SoltraVst(audioMasterCallback callback) : HespaVst(callback, soltraIdentity()) {}

SoltraTG& SoltraVst::TG() {
    // The cast is unchecked. It holds because soltraIdentity names makeToneGenerator, which
    // creates exactly this Adapter.
    return static_cast<Adapter&>(ToneGenerator()).Get();
}

} // namespace velmar::sorvik::plugin::soltra
