// The library's only exported symbol: the entry through which a host creates the
// TestSynth view controller and its audio unit.

#include <cstdint>

#include "TestSynthDescriptor.h"
#include "TestSynthViewController.h"
#include "foundation/Bundle.h"
#include "host/ExtensionEntry.h"
#include "plugin/SorvikAUv3.h"

namespace {

au::ViewController* createViewController(const char* bundlePath) {
    if (bundlePath && *bundlePath)
        fnd::Bundle::setMain(bundlePath);
    velmar::pelk::registerExtension(testsynth::makeDescriptor());
    return new testsynth::TestSynthViewController();
}

bool selectProgram(au::AudioUnit* audioUnit, uint64_t bank, uint64_t program) {
    // Only audio units made by this library come back here.
    auto* unit = static_cast<SorvikAUv3*>(audioUnit);
    if (!unit)
        return false;
    SorvikAUv3DSPKernel* kernel = unit->getKernel();
    SorvikAUv3DSPKernel::Processor* processor = kernel->getProcessor();
    if (!processor || program >= processor->getController()->numPrograms(bank))
        return false;
    kernel->loadProgram({program, bank});
    return true;
}

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    static const SorvikExtensionInterface entry{kSorvikExtensionInterfaceVersion, &createViewController,
                                                &selectProgram};
    return &entry;
}
