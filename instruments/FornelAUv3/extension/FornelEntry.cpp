// The library's only exported symbol: the entry through which a host creates the Fornel
// view controller and its audio unit, selects programs and draws the editor's pages and
// its program browser.

#include "FornelAUv3ViewController.h"
#include "FornelDescriptor.h"
#include "ui/SorvikAUv3ExtensionEntry.h"

namespace {

using Editor = FornelAUv3ViewController;

// A page is reached as the user reaches it: the zone tab, or the marquee for the game page.
bool showPage(Editor& editor, uint64_t page) {
    const auto& tabs = editor.layout().tabButtons;
    if (page >= tabs.size() || editor.layout().pages.empty())
        return false;
    if (editor.layout().currentPageNumber != page)
        tabs[page]->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    return editor.layout().currentPageNumber == page;
}

struct FornelEntry {
    using Editor = FornelAUv3ViewController;
    static constexpr auto makeDescriptor = fornel_extension::makeDescriptor;
    // The zone pages in the route's order, then the two information pages.
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, [](Editor& e) { return showPage(e, Editor::kOsc); }},
        {kSorvikExtensionPageSecond, [](Editor& e) { return showPage(e, Editor::kPitch); }},
        {kSorvikExtensionPageThird, [](Editor& e) { return showPage(e, Editor::kAmp); }},
        {kSorvikExtensionPageThird + 1, [](Editor& e) { return showPage(e, Editor::kFilter); }},
        {kSorvikExtensionPageThird + 2, [](Editor& e) { return showPage(e, Editor::kLfo); }},
        {kSorvikExtensionPageThird + 3, [](Editor& e) { return showPage(e, Editor::kMisc); }},
        {kSorvikExtensionPageInfo, [](Editor& e) { return showPage(e, Editor::kGameInfo); }},
        {kSorvikExtensionPageThird + 4, [](Editor& e) { return showPage(e, Editor::kOrvalleInfo); }},
        {kSorvikExtensionPageBrowser, sorvikOpenProgramBrowser<Editor>},
    };
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<FornelEntry>::interface();
}
