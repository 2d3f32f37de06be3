/*
 * Describes the instrument to the shared base class through an identity record, whose factory
 * function supplies the tone generator wrapped in an adapter.
 */
#include "PendroAUv3/PendroVst.h"

#include <memory>

namespace velmar::sorvik::plugin::pendro {

namespace {

using Adapter = synth::FamilyToneGeneratorAdapter<PendroTG>;

std::unique_ptr<synth::FamilyToneGenerator> makeToneGenerator() {
    return std::make_unique<Adapter>();
}

hespa::HespaVst::FamilyIdentity pendroIdentity() {
    hespa::HespaVst::FamilyIdentity identity;
    identity.code = PendroVst::kPendroCode;
    identity.diagnosticName = "PendroVst";
    identity.productName = "Brasko";
    identity.makeToneGenerator = &makeToneGenerator;
    return identity;
}

} // namespace

PendroVst::PendroVst(audioMasterCallback callback) : HespaVst(callback, pendroIdentity()) {}

// The cast is unchecked; it relies on makeToneGenerator, the factory named in the identity,
// creating nothing but Adapter.
PendroTG& PendroVst::TG() noexcept {
    return static_cast<Adapter&>(ToneGenerator()).Get();
}

} // namespace velmar::sorvik::plugin::pendro
