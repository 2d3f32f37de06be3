// The library's only exported symbol: the entry through which a host creates the Eltrum
// audio unit and its editor, and draws the editor's panel and the program browser.

#include "EltrumAUv3ViewController.h"
#include "EltrumTooltipProvider.h"
#include "LaneDrumEntry.h"

namespace {

using Editor = EltrumAUv3ViewController;

constexpr SorvikAUv3EntryPage<Editor> kPages[] = {
    {kSorvikExtensionPageEditor, sorvikShowEditor<Editor>},
    {kSorvikExtensionPageBrowser, sorvikOpenProgramBrowser<Editor>},
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<
        LaneDrumEntry<velmar::sorvik::plugin::cadrix::kEltrumSettings, EltrumTooltipProvider, Editor, kPages>>::
        interface();
}
