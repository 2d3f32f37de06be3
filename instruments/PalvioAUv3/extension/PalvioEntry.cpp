// The library's only exported symbol: the entry through which a host creates the
// Palvio view controller and its audio unit.

#include <cstdint>

#include "PalvioDescriptor.h"
#include "foundation/Bundle.h"
#include "host/ExtensionEntry.h"
#include "plugin/SorvikAUv3.h"
#include "ui/SorvikAUv3ViewController.h"

namespace {

au::ViewController* createViewController(const char* bundlePath) {
    // The bundle is set before anything reads it: the tone generator loads the
    // multisounds of the main bundle once, when the first one is made.
    if (bundlePath && *bundlePath)
        fnd::Bundle::setMain(bundlePath);
    velmar::pelk::registerExtension(palvio_extension::makeDescriptor());
    return new SorvikAUv3ViewController();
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

// Only view controllers made by this library come back here.
bool drawEditor(au::ViewController* viewController, uint32_t width, uint32_t height, uint32_t* pixels) {
    auto* principal = static_cast<SorvikAUv3ViewController*>(viewController);
    return principal && principal->drawEditor(width, height, pixels);
}

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    static const SorvikExtensionInterface entry{kSorvikExtensionInterfaceVersion, &createViewController,
                                                &selectProgram, &drawEditor};
    return &entry;
}
