// The library's only exported symbol: the entry through which a host creates the Wenlo
// view controller and its audio unit, selects programs and draws the editor's two pages
// and its program browser.

#include <cstdint>
#include <memory>

#include "WenloAUv3ViewController.h"
#include "WenloDescriptor.h"
#include "foundation/RunLoop.h"
#include "host/ExtensionEntry.h"
#include "ui/SorvikAUv3ExtensionPages.h"
#include "ui/SorvikAUv3ViewController.h"

namespace {

using Pages = SorvikAUv3ExtensionPages;

au::ViewController* createViewController(const char* bundlePath) {
    return Pages::createViewController(bundlePath, &wenlo_extension::makeDescriptor);
}

std::shared_ptr<WenloAUv3ViewController> editorOf(SorvikAUv3ViewController& principal) {
    return std::dynamic_pointer_cast<WenloAUv3ViewController>(Pages::editorOf(principal));
}

// Touches the page's button, as the player's finger would, until the page shows.
bool showPage(ui::ViewController& editor, uint64_t page) {
    auto* wenlo = dynamic_cast<WenloAUv3ViewController*>(&editor);
    if (!wenlo || !wenlo->layout() || page >= wenlo->layout()->numberOfPages)
        return false;
    const auto& button = page == 0 ? wenlo->page0Button() : wenlo->page1Button();
    if (!button)
        return false;
    button->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    fnd::RunLoop::main().runUntilIdle();
    return wenlo->layout()->currentPageNumber == page;
}

bool openBrowser(ui::ViewController& editor) {
    auto* wenlo = dynamic_cast<WenloAUv3ViewController*>(&editor);
    if (!wenlo || !wenlo->progButton())
        return false;
    wenlo->programControlPushed(*wenlo->progButton());
    return wenlo->presentedViewController() != nullptr;
}

// Only view controllers made by this library come back here.
bool drawPage(au::ViewController* viewController, uint32_t page, uint32_t width, uint32_t height,
              uint32_t* pixels) {
    auto* principal = Pages::principalToDraw(viewController, width, height, pixels);
    if (!principal)
        return false;
    if (const auto editor = editorOf(*principal))
        editor->dismissPopover(false);
    if (page != kSorvikExtensionPageEditor && page != kSorvikExtensionPageMod &&
        page != kSorvikExtensionPageBrowser)
        return false;
    principal->view();
    fnd::RunLoop::main().runUntilIdle();
    switch (page) {
    case kSorvikExtensionPageEditor:
        return Pages::drawWindow(*principal, width, height, pixels,
                                 [](ui::ViewController& e) { return showPage(e, 0); });
    case kSorvikExtensionPageMod:
        return Pages::drawWindow(*principal, width, height, pixels,
                                 [](ui::ViewController& e) { return showPage(e, 1); });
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
