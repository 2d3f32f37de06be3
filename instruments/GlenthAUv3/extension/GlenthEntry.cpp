// The library's only exported symbol: the entry through which a host creates the Glenth
// view controller and its audio unit, selects programs and draws the editor's pages: the
// panel, whose program list is its browser, and the effect type list.

#include <cstdint>

#include "GlenthAUv3ViewController.h"
#include "GlenthDescriptor.h"
#include "foundation/RunLoop.h"
#include "host/ExtensionEntry.h"
#include "ui/SorvikAUv3ExtensionPages.h"
#include "ui/SorvikAUv3ViewController.h"

namespace {

using Pages = SorvikAUv3ExtensionPages;

au::ViewController* createViewController(const char* bundlePath) {
    return Pages::createViewController(bundlePath, &glenth_extension::makeDescriptor);
}

bool showPanel(ui::ViewController& editor) {
    return dynamic_cast<GlenthAUv3ViewController*>(&editor) != nullptr;
}

bool openEffectList(ui::ViewController& editor) {
    auto* glenth = dynamic_cast<GlenthAUv3ViewController*>(&editor);
    if (!glenth || !glenth->layout() || glenth->layout()->uiControls.size() <= size_t(GlenthAUv3ViewController::kFx1Type))
        return false;
    auto* button = dynamic_cast<ui::Control*>(glenth->layout()->uiControls[GlenthAUv3ViewController::kFx1Type].get());
    if (!button)
        return false;
    glenth->effectTypeButtonPushed(*button);
    return glenth->presentedViewController() != nullptr;
}

// Only view controllers made by this library come back here.
bool drawPage(au::ViewController* viewController, uint32_t page, uint32_t width, uint32_t height,
              uint32_t* pixels) {
    auto* principal = Pages::principalToDraw(viewController, width, height, pixels);
    if (!principal)
        return false;
    if (const auto editor = std::dynamic_pointer_cast<GlenthAUv3ViewController>(Pages::editorOf(*principal))) {
        editor->dismissPopover(false);
        if (editor->programTitleLabel())
            editor->programTitleLabel()->resignFirstResponder();
    }
    Pages::Prepare prepare;
    switch (page) {
    case kSorvikExtensionPageEditor:
        prepare = showPanel;
        break;
    case kSorvikExtensionPageEffect:
        prepare = openEffectList;
        break;
    default:
        return false;
    }
    principal->view();
    fnd::RunLoop::main().runUntilIdle();
    return Pages::drawWindow(*principal, width, height, pixels, prepare);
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
