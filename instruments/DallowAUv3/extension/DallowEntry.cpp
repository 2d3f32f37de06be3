// The library's only exported symbol: the entry through which a host creates the Dallow
// view controller and its audio unit, selects programs and draws the editor's two pages
// (the oscillator page, and the filter and effect page as its "effect" page) and
// its program browser.

#include <cstdint>

#include "DallowAUv3ViewController.h"
#include "DallowDescriptor.h"
#include "foundation/RunLoop.h"
#include "ui/SorvikAUv3ExtensionEntry.h"

namespace {

using Editor = DallowAUv3ViewController;

// Presses the page switch, as the player's finger would, until the page shows.
bool showPage(Editor& dallow, int64_t page) {
    if (!dallow.tabButton() || !dallow.tabButton()->button())
        return false;
    for (int presses = 0; presses < 2 && dallow.currentPageNumber() != page; ++presses)
        dallow.tabButton()->buttonPushed(*dallow.tabButton()->button());
    fnd::RunLoop::main().runUntilIdle();
    return dallow.currentPageNumber() == page;
}

struct DallowEntry {
    using Editor = ::Editor;
    static constexpr auto makeDescriptor = dallow_extension::makeDescriptor;
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, [](Editor& e) { return showPage(e, 0); }},
        {kSorvikExtensionPageEffect, [](Editor& e) { return showPage(e, 1); }},
        {kSorvikExtensionPageBrowser, sorvikOpenProgramBrowser<Editor>},
    };
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<DallowEntry>::interface();
}
