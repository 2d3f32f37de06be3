/*
 * Ties the Rillet tone generator to the family instrument: the constructor passes an identity
 * whose factory builds the adapter, and TG reaches the generator through that same adapter.
 */
#include "RilletAUv3/RilletVst.h"

#include <memory>

namespace velmar::sorvik::plugin::rillet {

namespace {

using Adapter = synth::FamilyToneGeneratorAdapter<RilletTG>;

std::unique_ptr<synth::FamilyToneGenerator> makeToneGenerator() {
    return std::make_unique<Adapter>();
}

hespa::HespaVst::FamilyIdentity rilletIdentity() {
    hespa::HespaVst::FamilyIdentity identity;
    identity.code = RilletVst::kRilletCode;
    identity.diagnosticName = "RilletVst";
    identity.productName = "Brasko";
    identity.makeToneGenerator = &makeToneGenerator;
    return identity;
}

} // namespace

RilletVst::RilletVst(audioMasterCallback callback) : HespaVst(callback, rilletIdentity()) {}

RilletTG& RilletVst::TG() noexcept {
    // The cast is unchecked and holds because makeToneGenerator creates exactly this Adapter; the
    // two must change together.
    return static_cast<Adapter&>(ToneGenerator()).Get();
}

} // namespace velmar::sorvik::plugin::rillet
