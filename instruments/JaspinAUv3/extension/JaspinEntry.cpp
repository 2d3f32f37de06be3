// The library's only exported symbol: the entry through which a host creates the Jaspin
// view controller and its audio unit, selects programs and draws the editor's page and
// its program browser.

#include "JaspinAUv3ViewController.h"
#include "JaspinDescriptor.h"
#include "ui/SorvikAUv3ExtensionEntry.h"

namespace {

struct JaspinEntry {
    using Editor = JaspinAUv3ViewController;
    static constexpr auto makeDescriptor = jaspin_extension::makeDescriptor;
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, sorvikShowEditor<Editor>},
        {kSorvikExtensionPageBrowser, sorvikOpenProgramBrowser<Editor>},
    };
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<JaspinEntry>::interface();
}
