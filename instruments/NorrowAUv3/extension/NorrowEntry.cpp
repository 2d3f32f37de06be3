// The library's only exported symbol: the entry through which a host creates the Norrow
// view controller and its audio unit. The editor is not built yet, so nothing is drawn.

#include "NorrowDescriptor.h"
#include "host/ExtensionEntry.h"
#include "ui/SorvikAUv3ExtensionPages.h"

namespace {

using Pages = SorvikAUv3ExtensionPages;

au::ViewController* createViewController(const char* bundlePath) {
    return Pages::createViewController(bundlePath, &norrow_extension::makeDescriptor);
}

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    static const SorvikExtensionInterface entry{
        kSorvikExtensionInterfaceVersion, &createViewController, &Pages::selectProgram, nullptr, nullptr,
        &Pages::setDocumentPath,          &Pages::listPrograms};
    return &entry;
}
