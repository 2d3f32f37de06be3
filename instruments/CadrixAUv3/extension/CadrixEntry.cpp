// The library's only exported symbol: the entry through which a host creates the Cadrix
// audio unit and its editor, and draws the editor's three pages and the program browser.

#include "CadrixAUv3ViewController.h"
#include "CadrixTooltipProvider.h"
#include "LaneDrumEntry.h"

namespace {

using Editor = CadrixAUv3ViewController;

// Shows a page as its tab button does.
bool showPage(Editor& editor, int page) {
    auto* layout = editor.layout();
    if (!layout || size_t(page) >= layout->tabButtons.size())
        return false;
    auto& tab = *layout->tabButtons[size_t(page)];
    tab.setOn(true);
    editor.tabButtonPushed(tab);
    return layout->currentPageNumber == uint64_t(page);
}

constexpr SorvikAUv3EntryPage<Editor> kPages[] = {
    {kSorvikExtensionPageEditor, [](Editor& e) { return showPage(e, 0); }},
    {kSorvikExtensionPageEffect, [](Editor& e) { return showPage(e, 1); }},
    {kSorvikExtensionPageSecond, [](Editor& e) { return showPage(e, 2); }},
    {kSorvikExtensionPageBrowser, sorvikOpenProgramBrowser<Editor>},
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<
        LaneDrumEntry<velmar::sorvik::plugin::cadrix::kCadrixSettings, CadrixTooltipProvider, Editor, kPages>>::
        interface();
}
