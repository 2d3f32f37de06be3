// The library's only exported symbol: the entry through which a host creates the Hespa
// view controller and its audio unit, selects programs and draws the editor's two pages
// and its program browser.

#include <cstdint>

#include "HespaAUv3ViewController.h"
#include "HespaDescriptor.h"
#include "foundation/RunLoop.h"
#include "ui/SorvikAUv3ExtensionEntry.h"

namespace {

using Editor = HespaAUv3ViewController;

// Flips pages with the tab button, as the player would, until `page` shows.
bool showPage(Editor& hespa, uint64_t page) {
    if (!hespa.layout() || !hespa.layout()->tabButton || page >= hespa.layout()->numberOfPages)
        return false;
    for (uint64_t i = 0; i < hespa.layout()->numberOfPages && hespa.layout()->currentPageNumber != page; ++i)
        hespa.layout()->tabButton->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    // The cables come to rest before the picture is taken.
    fnd::RunLoop::main().runFor(4.0);
    return hespa.layout()->currentPageNumber == page;
}

struct HespaEntry {
    using Editor = ::Editor;
    static constexpr auto makeDescriptor = hespa_extension::makeDescriptor;
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, [](Editor& e) { return showPage(e, 0); }},
        {kSorvikExtensionPageMod, [](Editor& e) { return showPage(e, 1); }},
        {kSorvikExtensionPageBrowser, sorvikOpenProgramBrowser<Editor>},
    };
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<HespaEntry>::interface();
}
