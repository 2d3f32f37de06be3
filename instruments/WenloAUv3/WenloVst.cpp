/*
 * Gives the family instrument class what sets this instrument apart, a code, two names and a tone
 * generator factory, as one value passed to the base constructor; no other behaviour is added
 * here.
 */
#include "WenloAUv3/WenloVst.h"

#include <memory>

namespace velmar::sorvik::plugin::wenlo {

namespace {

std::unique_ptr<synth::FamilyToneGenerator> makeToneGenerator() {
    return std::make_unique<synth::FamilyToneGeneratorAdapter<WenloTG>>();
}

hespa::HespaVst::FamilyIdentity wenloIdentity() {
    hespa::HespaVst::FamilyIdentity identity;
    identity.code = WenloVst::kWenloCode;
    identity.diagnosticName = "WenloVst";
    identity.productName = "Brasko";
    identity.makeToneGenerator = &makeToneGenerator;
    return identity;
}

} // namespace

WenloVst::WenloVst(audioMasterCallback callback) : HespaVst(callback, wenloIdentity()) {}

} // namespace velmar::sorvik::plugin::wenlo
