// The library's only exported symbol: the entry through which a host creates the Soltra
// view controller and its audio unit, selects programs and draws the editor's two pages
// and its program browser.

#include <cstdint>
#include <memory>

#include "SoltraAUv3ViewController.h"
#include "SoltraDescriptor.h"
#include "foundation/RunLoop.h"
#include "host/ExtensionEntry.h"
#include "ui/SorvikAUv3ExtensionPages.h"
#include "ui/SorvikAUv3ViewController.h"

namespace {

using Pages = SorvikAUv3ExtensionPages;

au::ViewController* createViewController(const char* bundlePath) {
    return Pages::createViewController(bundlePath, &soltra_extension::makeDescriptor);
}

std::shared_ptr<SoltraAUv3ViewController> editorOf(SorvikAUv3ViewController& principal) {
    return std::dynamic_pointer_cast<SoltraAUv3ViewController>(Pages::editorOf(principal));
}

// Sets the tab button to `page`, as a touch on it would, until the page shows.
bool showPage(ui::ViewController& editor, uint64_t page) {
    auto* soltra = dynamic_cast<SoltraAUv3ViewController*>(&editor);
    if (!soltra || !soltra->layout() || !soltra->layout()->tabControl ||
        page >= soltra->layout()->numberOfPages)
        return false;
    auto& tab = *soltra->layout()->tabControl;
    if (soltra->layout()->currentPageNumber != page) {
        tab.setValue(float(page));
        tab.sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    }
    fnd::RunLoop::main().runUntilIdle();
    return soltra->layout()->currentPageNumber == page;
}

bool openBrowser(ui::ViewController& editor) {
    auto* soltra = dynamic_cast<SoltraAUv3ViewController*>(&editor);
    if (!soltra || !soltra->progButton())
        return false;
    soltra->programControlPushed(*soltra->progButton());
    return soltra->presentedViewController() != nullptr;
}

// Only view controllers made by this library come back here. The editor's pages are the
// host's "editor" (page 0) and "mod" (page 1, the wheels and MG) pages.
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
