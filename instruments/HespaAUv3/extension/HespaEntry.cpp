// The library's only exported symbol: the entry through which a host creates the Hespa
// view controller and its audio unit, selects programs and draws the editor's two pages
// and its program browser.

#include <cstdint>
#include <memory>

#include "HespaAUv3ViewController.h"
#include "HespaDescriptor.h"
#include "foundation/RunLoop.h"
#include "host/ExtensionEntry.h"
#include "ui/SorvikAUv3ExtensionPages.h"
#include "ui/SorvikAUv3ViewController.h"

namespace {

using Pages = SorvikAUv3ExtensionPages;

au::ViewController* createViewController(const char* bundlePath) {
    return Pages::createViewController(bundlePath, &hespa_extension::makeDescriptor);
}

std::shared_ptr<HespaAUv3ViewController> editorOf(SorvikAUv3ViewController& principal) {
    return std::dynamic_pointer_cast<HespaAUv3ViewController>(Pages::editorOf(principal));
}

// Flips pages with the tab button, as the player would, until `page` shows.
bool showPage(ui::ViewController& editor, uint64_t page) {
    auto* hespa = dynamic_cast<HespaAUv3ViewController*>(&editor);
    if (!hespa || !hespa->layout() || !hespa->layout()->tabButton || page >= hespa->layout()->numberOfPages)
        return false;
    for (uint64_t i = 0; i < hespa->layout()->numberOfPages && hespa->layout()->currentPageNumber != page; ++i)
        hespa->layout()->tabButton->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    // The cables come to rest before the picture is taken.
    fnd::RunLoop::main().runFor(4.0);
    return hespa->layout()->currentPageNumber == page;
}

bool openBrowser(ui::ViewController& editor) {
    auto* hespa = dynamic_cast<HespaAUv3ViewController*>(&editor);
    if (!hespa || !hespa->progButton())
        return false;
    hespa->programControlPushed(*hespa->progButton());
    return hespa->presentedViewController() != nullptr;
}

// Only view controllers made by this library come back here.
bool drawPage(au::ViewController* viewController, uint32_t page, uint32_t width, uint32_t height,
              uint32_t* pixels) {
    auto* principal = Pages::principalToDraw(viewController, width, height, pixels);
    if (!principal)
        return false;
    if (const auto editor = editorOf(*principal))
        editor->dismissPopover(false);
    if (page != kSorvikExtensionPageEditor && page != kSorvikExtensionPageMod && page != kSorvikExtensionPageBrowser)
        return false;
    principal->view();
    fnd::RunLoop::main().runUntilIdle();
    switch (page) {
    case kSorvikExtensionPageEditor:
        return Pages::drawWindow(*principal, width, height, pixels, [](ui::ViewController& e) { return showPage(e, 0); });
    case kSorvikExtensionPageMod:
        return Pages::drawWindow(*principal, width, height, pixels, [](ui::ViewController& e) { return showPage(e, 1); });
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
    static const SorvikExtensionInterface entry{kSorvikExtensionInterfaceVersion, &createViewController,
                                                &Pages::selectProgram, &drawEditor, &drawPage, nullptr,
                                                &Pages::listPrograms,
                                                &checkPage};
    return &entry;
}
