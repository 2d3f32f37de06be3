// The library's only exported symbol: the entry through which a host creates the Soltra
// view controller and its audio unit, selects programs and draws the editor's two pages
// and its program browser.

#include <cstdint>

#include "SoltraAUv3ViewController.h"
#include "SoltraDescriptor.h"
#include "foundation/RunLoop.h"
#include "ui/SorvikAUv3ExtensionEntry.h"

namespace {

using Editor = SoltraAUv3ViewController;

// Sets the tab button to `page`, as a touch on it would, until the page shows.
bool showPage(Editor& soltra, uint64_t page) {
    if (!soltra.layout() || !soltra.layout()->tabControl || page >= soltra.layout()->numberOfPages)
        return false;
    auto& tab = *soltra.layout()->tabControl;
    if (soltra.layout()->currentPageNumber != page) {
        tab.setValue(float(page));
        tab.sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    }
    fnd::RunLoop::main().runUntilIdle();
    return soltra.layout()->currentPageNumber == page;
}

// The editor's pages are the host's "editor" (page 0) and "mod" (page 1, the wheels and
// MG) pages.
struct SoltraEntry {
    using Editor = ::Editor;
    static constexpr auto makeDescriptor = soltra_extension::makeDescriptor;
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, [](Editor& e) { return showPage(e, 0); }},
        {kSorvikExtensionPageMod, [](Editor& e) { return showPage(e, 1); }},
        {kSorvikExtensionPageBrowser, sorvikOpenProgramBrowser<Editor>},
    };
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<SoltraEntry>::interface();
}
