// The library's only exported symbol: the entry through which a host creates the Obrim
// view controller and its audio unit, and draws its editor, the program browser and the
// pad sample browser.

#include <cstdint>
#include <memory>

#include "ObrimAUv3ViewController.h"
#include "ObrimDescriptor.h"
#include "foundation/RunLoop.h"
#include "host/ExtensionEntry.h"
#include "ui/SorvikAUv3ExtensionPages.h"
#include "ui/SorvikAUv3ViewController.h"

namespace {

using Pages = SorvikAUv3ExtensionPages;
using Editor = ObrimAUv3ViewController;

// The extension's descriptor with the editor the container shows.
velmar::pelk::ExtensionDescriptor makeDescriptorWithEditor() {
    velmar::pelk::ExtensionDescriptor descriptor = obrim_extension::makeDescriptor();
    descriptor.createEditor = [](const std::shared_ptr<au::AudioUnit>& audioUnit) -> std::shared_ptr<void> {
        return std::shared_ptr<ui::ViewController>(std::make_shared<Editor>(audioUnit));
    };
    return descriptor;
}

au::ViewController* createViewController(const char* bundlePath) {
    return Pages::createViewController(bundlePath, &makeDescriptorWithEditor);
}

Editor* obrimOf(ui::ViewController& editor) {
    return dynamic_cast<Editor*>(&editor);
}

// Lets the sample screen's refresh and render land before the panel is drawn.
bool settle(ui::ViewController& editor) {
    auto* obrim = obrimOf(editor);
    if (!obrim)
        return false;
    obrim->finishWaveformRendering();
    return true;
}

bool openBrowser(ui::ViewController& editor) {
    auto* obrim = obrimOf(editor);
    if (!settle(editor) || !obrim->progButton())
        return false;
    obrim->programControlPushed(*obrim->progButton());
    return obrim->presentedViewController() != nullptr;
}

bool openSampleBrowser(ui::ViewController& editor) {
    auto* obrim = obrimOf(editor);
    if (!settle(editor) || !obrim->sampleButton())
        return false;
    obrim->sampleButton()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    return obrim->presentedViewController() != nullptr;
}

// Only view controllers made by this library come back here.
bool drawPage(au::ViewController* viewController, uint32_t page, uint32_t width, uint32_t height,
              uint32_t* pixels) {
    auto* principal = Pages::principalToDraw(viewController, width, height, pixels);
    if (!principal)
        return false;
    if (const auto editor = Pages::editorOf(*principal))
        if (auto* obrim = obrimOf(*editor))
            obrim->dismissPopover(false);
    principal->view();
    fnd::RunLoop::main().runUntilIdle();
    switch (page) {
    case kSorvikExtensionPageEditor:
        return Pages::drawWindow(*principal, width, height, pixels, settle);
    case kSorvikExtensionPageBrowser:
        return Pages::drawWindow(*principal, width, height, pixels, openBrowser);
    case kSorvikExtensionPageImport:
        return Pages::drawWindow(*principal, width, height, pixels, openSampleBrowser);
    default:
        return false;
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
                                                &Pages::selectProgram, &drawEditor, &drawPage, &Pages::setDocumentPath,
                                                &Pages::listPrograms,
                                                &checkPage};
    return &entry;
}
