// The library's only exported symbol: the entry through which a host creates the Yorvin
// view controller and its audio unit, selects programs and draws the editor with its EDIT
// screen, with its EFFECT screen, and with its program browser.

#include <cstdint>
#include <memory>

#include "YorvinAUv3ViewController.h"
#include "YorvinDescriptor.h"
#include "foundation/RunLoop.h"
#include "host/ExtensionEntry.h"
#include "ui/SorvikAUv3ExtensionPages.h"
#include "ui/SorvikAUv3ViewController.h"

namespace {

using Pages = SorvikAUv3ExtensionPages;

au::ViewController* createViewController(const char* bundlePath) {
    return Pages::createViewController(bundlePath, &yorvin_extension::makeDescriptor);
}

std::shared_ptr<YorvinAUv3ViewController> editorOf(SorvikAUv3ViewController& principal) {
    return std::dynamic_pointer_cast<YorvinAUv3ViewController>(Pages::editorOf(principal));
}

// Presses the EDIT (0) or EFFECT (1) button, as the player's finger would, and lets the
// switch run its course.
bool showScreen(ui::ViewController& editor, uint64_t screen) {
    auto* yorvin = dynamic_cast<YorvinAUv3ViewController*>(&editor);
    if (!yorvin || !yorvin->layout() || !yorvin->layout()->screenSwitch)
        return false;
    const auto& buttons = yorvin->layout()->screenSwitch->buttons();
    if (screen >= buttons.size())
        return false;
    buttons[size_t(screen)]->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    fnd::RunLoop::main().runUntilIdle();
    return yorvin->layout()->currentPageNumber == screen;
}

bool openBrowser(ui::ViewController& editor) {
    auto* yorvin = dynamic_cast<YorvinAUv3ViewController*>(&editor);
    if (!yorvin || !yorvin->progButton())
        return false;
    yorvin->programControlPushed(*yorvin->progButton());
    return yorvin->presentedViewController() != nullptr;
}

// Only view controllers made by this library come back here.
bool drawPage(au::ViewController* viewController, uint32_t page, uint32_t width, uint32_t height,
              uint32_t* pixels) {
    auto* principal = Pages::principalToDraw(viewController, width, height, pixels);
    if (!principal)
        return false;
    if (const auto editor = editorOf(*principal))
        editor->dismissPopover(false);
    if (page != kSorvikExtensionPageEditor && page != kSorvikExtensionPageEffect &&
        page != kSorvikExtensionPageBrowser)
        return false;
    principal->view();
    fnd::RunLoop::main().runUntilIdle();
    switch (page) {
    case kSorvikExtensionPageEditor:
        return Pages::drawWindow(*principal, width, height, pixels,
                                 [](ui::ViewController& e) { return showScreen(e, 0); });
    case kSorvikExtensionPageEffect:
        return Pages::drawWindow(*principal, width, height, pixels,
                                 [](ui::ViewController& e) { return showScreen(e, 1); });
    default:
        return Pages::drawWindow(*principal, width, height, pixels, openBrowser);
    }
}

bool drawEditor(au::ViewController* viewController, uint32_t width, uint32_t height, uint32_t* pixels) {
    return drawPage(viewController, kSorvikExtensionPageEditor, width, height, pixels);
}

bool checkPage(au::ViewController* viewController, uint32_t page, uint32_t width, uint32_t height,
               void (*visit)(void* context, const char* fault), void* context) {
    return Pages::checkPage(&drawPage, viewController, page, width, height, visit, context);
}

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    static const SorvikExtensionInterface entry{kSorvikExtensionInterfaceVersion,
                                                &createViewController,
                                                &Pages::selectProgram,
                                                &drawEditor,
                                                &drawPage,
                                                nullptr,
                                                &Pages::listPrograms,
                                                &checkPage};
    return &entry;
}
