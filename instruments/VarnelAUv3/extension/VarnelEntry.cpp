// The library's only exported symbol: the entry through which a host creates the Varnel
// view controller and its audio unit, selects programs and draws the editor's two pages
// and its program browser.

#include <cstdint>
#include <memory>

#include "VarnelAUv3ViewController.h"
#include "VarnelDescriptor.h"
#include "foundation/RunLoop.h"
#include "host/ExtensionEntry.h"
#include "ui/SorvikAUv3ExtensionPages.h"
#include "ui/SorvikAUv3ViewController.h"

namespace {

using Pages = SorvikAUv3ExtensionPages;

au::ViewController* createViewController(const char* bundlePath) {
    return Pages::createViewController(bundlePath, &varnel_extension::makeDescriptor);
}

std::shared_ptr<VarnelAUv3ViewController> editorOf(SorvikAUv3ViewController& principal) {
    return std::dynamic_pointer_cast<VarnelAUv3ViewController>(Pages::editorOf(principal));
}

// Slides the page slider to `page`, as the player's finger would, until it shows.
bool showPage(ui::ViewController& editor, uint64_t page) {
    auto* varnel = dynamic_cast<VarnelAUv3ViewController*>(&editor);
    if (!varnel || !varnel->layout() || !varnel->layout()->tabSlider ||
        page >= varnel->layout()->numberOfPages)
        return false;
    auto& slider = *varnel->layout()->tabSlider;
    if (varnel->layout()->currentPageNumber != page) {
        slider.setValue(float(page));
        slider.sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    }
    fnd::RunLoop::main().runUntilIdle();
    return varnel->layout()->currentPageNumber == page;
}

bool openBrowser(ui::ViewController& editor) {
    auto* varnel = dynamic_cast<VarnelAUv3ViewController*>(&editor);
    if (!varnel || !varnel->progButton())
        return false;
    varnel->programControlPushed(*varnel->progButton());
    return varnel->presentedViewController() != nullptr;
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
