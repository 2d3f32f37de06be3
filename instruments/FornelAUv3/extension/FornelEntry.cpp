// The library's only exported symbol: the entry through which a host creates the Fornel
// view controller and its audio unit, selects programs and draws the editor and its
// program browser.

#include "FornelAUv3ViewController.h"
#include "FornelDescriptor.h"
#include "ui/SorvikAUv3ExtensionEntry.h"

namespace {

struct FornelEntry {
    using Editor = FornelAUv3ViewController;
    static constexpr auto makeDescriptor = fornel_extension::makeDescriptor;
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, sorvikShowEditor<Editor>},
        {kSorvikExtensionPageBrowser, sorvikOpenProgramBrowser<Editor>},
    };
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<FornelEntry>::interface();
}
