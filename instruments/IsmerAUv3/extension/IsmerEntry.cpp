// The library's only exported symbol: the entry through which a host creates the Ismer
// view controller and its audio unit and selects and lists its programs. The editor is not
// built yet, so nothing is drawn.

#include "IsmerDescriptor.h"
#include "host/ExtensionEntry.h"
#include "ui/SorvikAUv3ExtensionPages.h"

namespace {

using Pages = SorvikAUv3ExtensionPages;

au::ViewController* createViewController(const char* bundlePath) {
    return Pages::createViewController(bundlePath, &ismer_extension::makeDescriptor);
}

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    static const SorvikExtensionInterface entry{
        .version = kSorvikExtensionInterfaceVersion,
        .createViewController = &createViewController,
        .selectProgram = &Pages::selectProgram,
        .listPrograms = &Pages::listPrograms,
    };
    return &entry;
}
