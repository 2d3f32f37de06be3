// The library's only exported symbol: the entry through which a host creates the Yorvin
// view controller and its audio unit, selects programs and draws the editor with its EDIT
// screen, with its EFFECT screen, and with its program browser.

#include <cstdint>

#include "YorvinAUv3ViewController.h"
#include "YorvinDescriptor.h"
#include "foundation/RunLoop.h"
#include "ui/SorvikAUv3ExtensionEntry.h"

namespace {

using Editor = YorvinAUv3ViewController;

// Presses the EDIT (0) or EFFECT (1) button, as the player's finger would, and lets the
// switch run its course.
bool showScreen(Editor& yorvin, uint64_t screen) {
    if (!yorvin.layout() || !yorvin.layout()->screenSwitch)
        return false;
    const auto& buttons = yorvin.layout()->screenSwitch->buttons();
    if (screen >= buttons.size())
        return false;
    buttons[size_t(screen)]->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    fnd::RunLoop::main().runUntilIdle();
    return yorvin.layout()->currentPageNumber == screen;
}

struct YorvinEntry {
    using Editor = ::Editor;
    static constexpr auto makeDescriptor = yorvin_extension::makeDescriptor;
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, [](Editor& e) { return showScreen(e, 0); }},
        {kSorvikExtensionPageEffect, [](Editor& e) { return showScreen(e, 1); }},
        {kSorvikExtensionPageBrowser, sorvikOpenProgramBrowser<Editor>},
    };
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<YorvinEntry>::interface();
}
