// The library's only exported symbol: the entry through which a host creates the Zentor
// view controller and its audio unit, and draws its editor: the pages "1", "2", "Fx" and
// "Info", the cartridge program browser and the pad sample browser.

#include <cstdint>
#include <memory>

#include "ZentorAUv3ViewController.h"
#include "ZentorDescriptor.h"
#include "foundation/RunLoop.h"
#include "host/ExtensionEntry.h"
#include "ui/SorvikAUv3ExtensionPages.h"
#include "ui/SorvikAUv3ViewController.h"

namespace {

using Pages = SorvikAUv3ExtensionPages;
using Editor = ZentorAUv3ViewController;

// The extension's descriptor with the editor the container shows.
velmar::pelk::ExtensionDescriptor makeDescriptorWithEditor() {
    velmar::pelk::ExtensionDescriptor descriptor = zentor_extension::makeDescriptor();
    descriptor.createEditor = [](const std::shared_ptr<au::AudioUnit>& audioUnit) -> std::shared_ptr<void> {
        return std::shared_ptr<ui::ViewController>(std::make_shared<Editor>(audioUnit));
    };
    return descriptor;
}

au::ViewController* createViewController(const char* bundlePath) {
    return Pages::createViewController(bundlePath, &makeDescriptorWithEditor);
}

Editor* zentorOf(ui::ViewController& editor) {
    return dynamic_cast<Editor*>(&editor);
}

// Chooses a page as the player does: the selector's taps step through "1", "2" and "Fx",
// the info button shows "Info".
bool showPage(ui::ViewController& editor, int page) {
    auto* zentor = zentorOf(editor);
    if (!zentor || !zentor->layout().tabSlider || !zentor->layout().infoButton)
        return false;
    auto& selector = *zentor->layout().tabSlider;
    for (int taps = 0; taps < 3 && zentor->layout().currentPageNumber != page && page != Editor::kInfoPage; ++taps) {
        selector.sendActionsForControlEvents(ui::ControlEvents::TouchDown);
        selector.sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    }
    if ((page == Editor::kInfoPage) != (zentor->layout().currentPageNumber == Editor::kInfoPage))
        zentor->layout().infoButton->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    return zentor->layout().currentPageNumber == page;
}

bool openBrowser(ui::ViewController& editor) {
    auto* zentor = zentorOf(editor);
    if (!zentor || !zentor->programBrowseButton())
        return false;
    zentor->programBrowseButton()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    return zentor->presentedViewController() != nullptr;
}

bool openSampleBrowser(ui::ViewController& editor) {
    auto* zentor = zentorOf(editor);
    if (!showPage(editor, 1) || !zentor->layout().sampleNameLabel)
        return false;
    zentor->sampleNamePushed(*zentor->layout().sampleNameLabel);
    return zentor->importViewController() != nullptr;
}

// Only view controllers made by this library come back here.
bool drawPage(au::ViewController* viewController, uint32_t page, uint32_t width, uint32_t height,
              uint32_t* pixels) {
    auto* principal = Pages::principalToDraw(viewController, width, height, pixels);
    if (!principal)
        return false;
    if (const auto editor = Pages::editorOf(*principal))
        if (auto* zentor = zentorOf(*editor))
            zentor->dismissPopover(false);
    principal->view();
    fnd::RunLoop::main().runUntilIdle();
    const auto draw = [&](const Pages::Prepare& prepare) {
        return Pages::drawWindow(*principal, width, height, pixels, prepare);
    };
    switch (page) {
    case kSorvikExtensionPageEditor:
        return draw([](ui::ViewController& e) { return showPage(e, 0); });
    case kSorvikExtensionPageSecond:
        return draw([](ui::ViewController& e) { return showPage(e, 1); });
    case kSorvikExtensionPageEffect:
        return draw([](ui::ViewController& e) { return showPage(e, 2); });
    case kSorvikExtensionPageInfo:
        return draw([](ui::ViewController& e) { return showPage(e, Editor::kInfoPage); });
    case kSorvikExtensionPageBrowser:
        return draw(openBrowser);
    case kSorvikExtensionPageImport:
        return draw(openSampleBrowser);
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
