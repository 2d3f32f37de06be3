// The library's only exported symbol: the entry through which a host creates the
// TestSynth view controller and its audio unit, draws its editor and its program
// browser, and tells its document pickers where to export and import.

#include <cstdint>
#include <optional>
#include <string>

#include "TestSynthDescriptor.h"
#include "foundation/Bundle.h"
#include "foundation/RunLoop.h"
#include "host/ExtensionEntry.h"
#include "plugin/SorvikAUv3.h"
#include "ui/AUv3ProgramTabViewController.h"
#include "ui/DocumentPicker.h"
#include "ui/NavigationController.h"
#include "ui/Rendering.h"
#include "ui/SorvikAUv3SynthViewController.h"
#include "ui/SorvikAUv3ViewController.h"
#include "ui/Window.h"

namespace {

// Where the browser's popover points: the editor's title, where an editor's program
// display sits.
const cg::Rect kBrowserAnchor{34, 40, 300, 40};

au::ViewController* createViewController(const char* bundlePath) {
    if (bundlePath && *bundlePath)
        fnd::Bundle::setMain(bundlePath);
    velmar::pelk::registerExtension(testsynth::makeDescriptor());
    return new SorvikAUv3ViewController();
}

bool selectProgram(au::AudioUnit* audioUnit, uint64_t bank, uint64_t program) {
    // Only audio units made by this library come back here.
    auto* unit = static_cast<SorvikAUv3*>(audioUnit);
    if (!unit)
        return false;
    SorvikAUv3DSPKernel* kernel = unit->getKernel();
    SorvikAUv3DSPKernel::Processor* processor = kernel->getProcessor();
    if (!processor || program >= processor->getController()->numPrograms(bank))
        return false;
    kernel->loadProgram({program, bank});
    return true;
}

// The instrument's editor, which presents the browser; null until it is built.
std::shared_ptr<ui::ViewController> editorOf(SorvikAUv3ViewController& principal) {
    const auto& container = principal.editorVc();
    return container ? container->editor() : nullptr;
}

// Closes a browser left open by an earlier drawing.
void closeBrowser(SorvikAUv3ViewController& principal) {
    if (const auto editor = editorOf(principal); editor && editor->presentedViewController())
        editor->dismissViewController(false);
}

// Opens the browser over the editor as the editor's program control does: the browser
// with the audio unit and a close handler, inside a navigation controller, presented
// as a popover with any arrow direction.
bool openBrowser(SorvikAUv3ViewController& principal) {
    const auto editor = editorOf(principal);
    const auto audioUnit = std::dynamic_pointer_cast<SorvikAUv3>(principal.audioUnit());
    if (!editor || !audioUnit)
        return false;
    auto browser = std::make_shared<AUv3ProgramTabViewController>();
    browser->setAudioUnit(audioUnit);
    browser->setCloseHandler([weakEditor = std::weak_ptr<ui::ViewController>(editor)] {
        if (const auto presenter = weakEditor.lock())
            presenter->dismissViewController(true);
    });
    auto navigation = std::make_shared<ui::NavigationController>(browser);
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
    navigation->popoverPresentation().sourceView = editor->view();
    navigation->popoverPresentation().sourceRect = kBrowserAnchor;
    navigation->popoverPresentation().permittedArrowDirections = ui::PopoverArrowDirection::Any;
    editor->presentViewController(navigation, true);
    return editor->presentedViewController() == navigation;
}

// Shows the principal view in a window of the host view's size with the browser open
// over the editor, and draws the whole window, popover included.
bool drawBrowser(SorvikAUv3ViewController& principal, uint32_t width, uint32_t height, uint32_t* pixels) {
    auto window = std::make_shared<ui::Window>(cg::Rect(0, 0, double(width), double(height)));
    const std::shared_ptr<ui::View> root = principal.view();
    window->addSubview(root);
    root->setFrame(window->bounds());
    // The editor is connected on the main queue.
    fnd::RunLoop::main().runUntilIdle();
    window->layoutIfNeeded();
    bool drawn = false;
    if (openBrowser(principal)) {
        fnd::RunLoop::main().runUntilIdle();
        window->layoutIfNeeded();
        if (const auto image = ui::renderToImage(*window, 1.0)) {
            const auto& bitmap = image->cgImage();
            for (uint32_t y = 0; y < height; ++y)
                for (uint32_t x = 0; x < width; ++x)
                    pixels[size_t(y) * width + x] = bitmap->pixel(int(x), int(y));
            drawn = true;
        }
    }
    // The popover's view lives in the window; it leaves with it and the browser stays
    // open, off screen, until the next drawing.
    if (const auto editor = editorOf(principal); editor && editor->presentedViewController())
        editor->presentedViewController()->view()->removeFromSuperview();
    root->removeFromSuperview();
    return drawn;
}

// Only view controllers made by this library come back here.
bool drawPage(au::ViewController* viewController, uint32_t page, uint32_t width, uint32_t height,
              uint32_t* pixels) {
    auto* principal = static_cast<SorvikAUv3ViewController*>(viewController);
    if (!principal || !pixels || width == 0 || height == 0)
        return false;
    closeBrowser(*principal);
    switch (page) {
    case kSorvikExtensionPageEditor:
        return principal->drawEditor(width, height, pixels);
    case kSorvikExtensionPageBrowser:
        return drawBrowser(*principal, width, height, pixels);
    default:
        return false;
    }
}

bool drawEditor(au::ViewController* viewController, uint32_t width, uint32_t height, uint32_t* pixels) {
    return drawPage(viewController, kSorvikExtensionPageEditor, width, height, pixels);
}

void setDocumentPath(const char* path) {
    if (!path || !*path) {
        ui::DocumentPicker::setPathProvider(nullptr);
        return;
    }
    ui::DocumentPicker::setPathProvider(
        [chosen = std::string(path)](ui::DocumentPickerMode, const std::string&) -> std::optional<std::string> {
            return chosen;
        });
}

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    static const SorvikExtensionInterface entry{kSorvikExtensionInterfaceVersion, &createViewController,
                                                &selectProgram, &drawEditor, &drawPage, &setDocumentPath};
    return &entry;
}
