// The library's only exported symbol: the entry through which a host creates the Varnel
// view controller and its audio unit, selects programs and draws the editor's two pages
// and its program browser.

#include <cstdint>

#include "VarnelAUv3ViewController.h"
#include "VarnelDescriptor.h"
#include "foundation/RunLoop.h"
#include "ui/SorvikAUv3ExtensionEntry.h"

namespace {

using Editor = VarnelAUv3ViewController;

// Slides the page slider to `page`, as the player's finger would, until it shows.
bool showPage(Editor& varnel, uint64_t page) {
    if (!varnel.layout() || !varnel.layout()->tabSlider || page >= varnel.layout()->numberOfPages)
        return false;
    auto& slider = *varnel.layout()->tabSlider;
    if (varnel.layout()->currentPageNumber != page) {
        slider.setValue(float(page));
        slider.sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    }
    fnd::RunLoop::main().runUntilIdle();
    return varnel.layout()->currentPageNumber == page;
}

struct VarnelEntry {
    using Editor = ::Editor;
    static constexpr auto makeDescriptor = varnel_extension::makeDescriptor;
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, [](Editor& e) { return showPage(e, 0); }},
        {kSorvikExtensionPageMod, [](Editor& e) { return showPage(e, 1); }},
        {kSorvikExtensionPageBrowser, sorvikOpenProgramBrowser<Editor>},
    };
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<VarnelEntry>::interface();
}
