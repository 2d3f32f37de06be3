// The library's only exported symbol: the entry through which a host creates the Pendro
// view controller and its audio unit, selects programs and draws the editor's page and
// its program browser.

#include "PendroAUv3ViewController.h"
#include "PendroDescriptor.h"
#include "ui/SorvikAUv3ExtensionEntry.h"

namespace {

struct PendroEntry {
    using Editor = PendroAUv3ViewController;
    static constexpr auto makeDescriptor = pendro_extension::makeDescriptor;
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, sorvikShowEditor<Editor>},
        {kSorvikExtensionPageBrowser, sorvikOpenProgramBrowser<Editor>},
    };
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<PendroEntry>::interface();
}
