// The library's only exported symbol: the entry through which a host creates the Rillet
// view controller and its audio unit, selects programs and draws the editor's page and
// its program browser.

#include <cstdint>

#include "RilletAUv3ViewController.h"
#include "RilletDescriptor.h"
#include "foundation/RunLoop.h"
#include "host/ExtensionEntry.h"
#include "ui/SorvikAUv3ExtensionPages.h"
#include "ui/SorvikAUv3ViewController.h"

namespace {

using Pages = SorvikAUv3ExtensionPages;

au::ViewController* createViewController(const char* bundlePath) {
    return Pages::createViewController(bundlePath, &rillet_extension::makeDescriptor);
}

bool showPanel(ui::ViewController& editor) {
    return dynamic_cast<RilletAUv3ViewController*>(&editor) != nullptr;
}

bool openBrowser(ui::ViewController& editor) {
    auto* rillet = dynamic_cast<RilletAUv3ViewController*>(&editor);
    if (!rillet || !rillet->progButton())
        return false;
    rillet->programControlPushed(*rillet->progButton());
    return rillet->presentedViewController() != nullptr;
}

// Only view controllers made by this library come back here.
bool drawPage(au::ViewController* viewController, uint32_t page, uint32_t width, uint32_t height,
              uint32_t* pixels) {
    auto* principal = Pages::principalToDraw(viewController, width, height, pixels);
    if (!principal)
        return false;
    if (const auto editor = std::dynamic_pointer_cast<RilletAUv3ViewController>(Pages::editorOf(*principal)))
        editor->dismissPopover(false);
    if (page != kSorvikExtensionPageEditor && page != kSorvikExtensionPageBrowser)
        return false;
    principal->view();
    fnd::RunLoop::main().runUntilIdle();
    return Pages::drawWindow(*principal, width, height, pixels,
                             page == kSorvikExtensionPageEditor ? showPanel : openBrowser);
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
