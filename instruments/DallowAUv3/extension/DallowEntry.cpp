// The library's only exported symbol: the entry through which a host creates the Dallow
// view controller and its audio unit, selects programs and draws the editor's two pages
// (the oscillator page, and the filter and effect page as its "effect" page) and
// its program browser.

#include <cstdint>
#include <memory>

#include "DallowAUv3ViewController.h"
#include "DallowDescriptor.h"
#include "foundation/RunLoop.h"
#include "host/ExtensionEntry.h"
#include "ui/SorvikAUv3ExtensionPages.h"
#include "ui/SorvikAUv3ViewController.h"

namespace {

using Pages = SorvikAUv3ExtensionPages;

au::ViewController* createViewController(const char* bundlePath) {
    return Pages::createViewController(bundlePath, &dallow_extension::makeDescriptor);
}

std::shared_ptr<DallowAUv3ViewController> editorOf(SorvikAUv3ViewController& principal) {
    return std::dynamic_pointer_cast<DallowAUv3ViewController>(Pages::editorOf(principal));
}

// Presses the page switch, as the player's finger would, until the page shows.
bool showPage(ui::ViewController& editor, int64_t page) {
    auto* dallow = dynamic_cast<DallowAUv3ViewController*>(&editor);
    if (!dallow || !dallow->tabButton() || !dallow->tabButton()->button())
        return false;
    for (int presses = 0; presses < 2 && dallow->currentPageNumber() != page; ++presses)
        dallow->tabButton()->buttonPushed(*dallow->tabButton()->button());
    fnd::RunLoop::main().runUntilIdle();
    return dallow->currentPageNumber() == page;
}

bool openBrowser(ui::ViewController& editor) {
    auto* dallow = dynamic_cast<DallowAUv3ViewController*>(&editor);
    if (!dallow || !dallow->progButton())
        return false;
    dallow->programControlPushed(*dallow->progButton());
    return dallow->presentedViewController() != nullptr;
}

// Only view controllers made by this library come back here.
bool drawPage(au::ViewController* viewController, uint32_t page, uint32_t width, uint32_t height,
              uint32_t* pixels) {
    auto* principal = Pages::principalToDraw(viewController, width, height, pixels);
    if (!principal)
        return false;
    if (const auto editor = editorOf(*principal))
        editor->dismissPopover(false);
    if (page != kSorvikExtensionPageEditor && page != kSorvikExtensionPageEffect && page != kSorvikExtensionPageBrowser)
        return false;
    principal->view();
    fnd::RunLoop::main().runUntilIdle();
    switch (page) {
    case kSorvikExtensionPageEditor:
        return Pages::drawWindow(*principal, width, height, pixels,
                                 [](ui::ViewController& e) { return showPage(e, 0); });
    case kSorvikExtensionPageEffect:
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
