// The library's only exported symbol: the entry through which a host creates the Lurvik
// view controller and its audio unit, selects programs and draws the editor's page and
// its program browser.

#include "LurvikAUv3ViewController.h"
#include "LurvikDescriptor.h"
#include "ui/SorvikAUv3ExtensionEntry.h"

namespace {

struct LurvikEntry {
    using Editor = LurvikAUv3ViewController;
    static constexpr auto makeDescriptor = lurvik_extension::makeDescriptor;
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, sorvikShowEditor<Editor>},
        {kSorvikExtensionPageBrowser, sorvikOpenProgramBrowser<Editor>},
    };
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<LurvikEntry>::interface();
}
