// The library's only exported symbol: the entry through which a host creates the Norrow
// view controller and its audio unit, and draws its editor panel, the program browser and
// the sample import screen on either tab.

#include <cstdint>
#include <memory>

#include "NorrowAUv3ViewController.h"
#include "NorrowDescriptor.h"
#include "foundation/RunLoop.h"
#include "host/ExtensionEntry.h"
#include "sampleimport/SVSampleImportScreens.h"
#include "ui/SorvikAUv3ExtensionPages.h"
#include "ui/SorvikAUv3ViewController.h"

namespace {

using Pages = SorvikAUv3ExtensionPages;

// The extension's descriptor with the editor the container shows.
velmar::pelk::ExtensionDescriptor makeDescriptorWithEditor() {
    velmar::pelk::ExtensionDescriptor descriptor = norrow_extension::makeDescriptor();
    descriptor.createEditor = [](const std::shared_ptr<au::AudioUnit>& audioUnit) -> std::shared_ptr<void> {
        return std::shared_ptr<ui::ViewController>(std::make_shared<NorrowAUv3ViewController>(audioUnit));
    };
    return descriptor;
}

au::ViewController* createViewController(const char* bundlePath) {
    return Pages::createViewController(bundlePath, &makeDescriptorWithEditor);
}

NorrowAUv3ViewController* norrowOf(ui::ViewController& editor) {
    return dynamic_cast<NorrowAUv3ViewController*>(&editor);
}

// Lets queued waveform renders land before the panel is drawn.
bool settle(ui::ViewController& editor) {
    auto* norrow = norrowOf(editor);
    if (!norrow)
        return false;
    norrow->finishWaveformRendering();
    return true;
}

// Opens the sample import screen from the sample button, on the given tab.
bool openImport(ui::ViewController& editor, int64_t segment) {
    auto* norrow = norrowOf(editor);
    if (!settle(editor) || !norrow->sampleButton())
        return false;
    norrow->sampleButton()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    const auto screen = norrow->importViewController();
    if (!screen)
        return false;
    screen->view();
    screen->segmentValueChanged(segment);
    return screen->selectedSegment() == segment;
}

bool openBrowser(ui::ViewController& editor) {
    auto* norrow = norrowOf(editor);
    if (!settle(editor) || !norrow->progButton())
        return false;
    norrow->programControlPushed(*norrow->progButton());
    return norrow->presentedViewController() != nullptr;
}

// Only view controllers made by this library come back here.
bool drawPage(au::ViewController* viewController, uint32_t page, uint32_t width, uint32_t height,
              uint32_t* pixels) {
    auto* principal = Pages::principalToDraw(viewController, width, height, pixels);
    if (!principal)
        return false;
    if (const auto editor = Pages::editorOf(*principal))
        if (auto* norrow = norrowOf(*editor))
            norrow->dismissPopover(false);
    principal->view();
    fnd::RunLoop::main().runUntilIdle();
    switch (page) {
    case kSorvikExtensionPageEditor:
        return Pages::drawWindow(*principal, width, height, pixels, settle);
    case kSorvikExtensionPageBrowser:
        return Pages::drawWindow(*principal, width, height, pixels, openBrowser);
    case kSorvikExtensionPageImport:
        return Pages::drawWindow(*principal, width, height, pixels, [](ui::ViewController& e) {
            return openImport(e, SVSampleImportTabViewController::kFactory);
        });
    case kSorvikExtensionPageFiles:
        return Pages::drawWindow(*principal, width, height, pixels, [](ui::ViewController& e) {
            return openImport(e, SVSampleImportTabViewController::kLocal);
        });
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
