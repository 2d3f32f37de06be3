/*
 * Hands the family instrument class its identity and a factory for the Lurvik tone generator, and
 * gives typed access to that generator afterwards.
 */
#include "LurvikAUv3/LurvikVst.h"

#include <memory>

namespace velmar::sorvik::plugin::lurvik {

namespace {

using Adapter = synth::FamilyToneGeneratorAdapter<LurvikTG>;

std::unique_ptr<synth::FamilyToneGenerator> makeToneGenerator() {
    return std::make_unique<Adapter>();
}

hespa::HespaVst::FamilyIdentity lurvikIdentity() {
    hespa::HespaVst::FamilyIdentity identity;
    identity.code = LurvikVst::kLurvikCode;
    identity.diagnosticName = "LurvikVst";
    identity.productName = "Brasko";
    identity.makeToneGenerator = &makeToneGenerator;
    return identity;
}

} // namespace

LurvikVst::LurvikVst(audioMasterCallback callback) : HespaVst(callback, lurvikIdentity()) {}

LurvikTG& LurvikVst::TG() noexcept {
    // The cast is unchecked and relies on makeToneGenerator creating exactly this Adapter type;
    // change both together.
    return static_cast<Adapter&>(ToneGenerator()).Get();
}

} // namespace velmar::sorvik::plugin::lurvik
