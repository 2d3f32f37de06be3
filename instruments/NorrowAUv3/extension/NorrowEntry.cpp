// The library's only exported symbol: the entry through which a host creates the Norrow
// view controller and its audio unit, and draws its editor panel.

#include <cstdint>
#include <memory>

#include "NorrowAUv3ViewController.h"
#include "NorrowDescriptor.h"
#include "foundation/RunLoop.h"
#include "host/ExtensionEntry.h"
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

// Lets queued waveform renders land before the panel is drawn.
bool settle(ui::ViewController& editor) {
    auto* norrow = dynamic_cast<NorrowAUv3ViewController*>(&editor);
    if (!norrow)
        return false;
    norrow->finishWaveformRendering();
    return true;
}

// Only view controllers made by this library come back here.
bool drawPage(au::ViewController* viewController, uint32_t page, uint32_t width, uint32_t height,
              uint32_t* pixels) {
    if (page != kSorvikExtensionPageEditor)
        return false;
    auto* principal = Pages::principalToDraw(viewController, width, height, pixels);
    if (!principal)
        return false;
    principal->view();
    fnd::RunLoop::main().runUntilIdle();
    return Pages::drawWindow(*principal, width, height, pixels, settle);
}

bool drawEditor(au::ViewController* viewController, uint32_t width, uint32_t height, uint32_t* pixels) {
    return drawPage(viewController, kSorvikExtensionPageEditor, width, height, pixels);
}

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    static const SorvikExtensionInterface entry{kSorvikExtensionInterfaceVersion, &createViewController,
                                                &Pages::selectProgram, &drawEditor, &drawPage, &Pages::setDocumentPath,
                                                &Pages::listPrograms};
    return &entry;
}
