// The library's only exported symbol: the entry through which a host creates the Rillet
// view controller and its audio unit, selects programs and draws the editor's page and
// its program browser.

#include "RilletAUv3ViewController.h"
#include "RilletDescriptor.h"
#include "ui/SorvikAUv3ExtensionEntry.h"

namespace {

struct RilletEntry {
    using Editor = RilletAUv3ViewController;
    static constexpr auto makeDescriptor = rillet_extension::makeDescriptor;
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, sorvikShowEditor<Editor>},
        {kSorvikExtensionPageBrowser, sorvikOpenProgramBrowser<Editor>},
    };
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<RilletEntry>::interface();
}
