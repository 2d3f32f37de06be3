// The library's only exported symbol: the entry through which a host creates the Wenlo
// view controller and its audio unit, selects programs and draws the editor's two pages
// and its program browser.

#include <cstdint>

#include "WenloAUv3ViewController.h"
#include "WenloDescriptor.h"
#include "foundation/RunLoop.h"
#include "ui/SorvikAUv3ExtensionEntry.h"

namespace {

using Editor = WenloAUv3ViewController;

// Touches the page's button, as the player's finger would, until the page shows.
bool showPage(Editor& wenlo, uint64_t page) {
    if (!wenlo.layout() || page >= wenlo.layout()->numberOfPages)
        return false;
    const auto& button = page == 0 ? wenlo.page0Button() : wenlo.page1Button();
    if (!button)
        return false;
    button->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    fnd::RunLoop::main().runUntilIdle();
    return wenlo.layout()->currentPageNumber == page;
}

struct WenloEntry {
    using Editor = ::Editor;
    static constexpr auto makeDescriptor = wenlo_extension::makeDescriptor;
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, [](Editor& e) { return showPage(e, 0); }},
        {kSorvikExtensionPageMod, [](Editor& e) { return showPage(e, 1); }},
        {kSorvikExtensionPageBrowser, sorvikOpenProgramBrowser<Editor>},
    };
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<WenloEntry>::interface();
}
