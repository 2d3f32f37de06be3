// The library's only exported symbol: the entry through which a host creates the Glenth
// view controller and its audio unit and selects programs. Glenth has no editor panel yet,
// so it draws no pages.

#include <cstdint>

#include "GlenthDescriptor.h"
#include "host/ExtensionEntry.h"
#include "ui/SorvikAUv3ExtensionPages.h"

namespace {

using Pages = SorvikAUv3ExtensionPages;

au::ViewController* createViewController(const char* bundlePath) {
    return Pages::createViewController(bundlePath, &glenth_extension::makeDescriptor);
}

bool drawPage(au::ViewController*, uint32_t, uint32_t, uint32_t, uint32_t*) {
    return false;
}

bool drawEditor(au::ViewController*, uint32_t, uint32_t, uint32_t*) {
    return false;
}

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    static const SorvikExtensionInterface entry{kSorvikExtensionInterfaceVersion,
                                                &createViewController,
                                                &Pages::selectProgram,
                                                &drawEditor,
                                                &drawPage,
                                                nullptr,
                                                &Pages::listPrograms};
    return &entry;
}
