// The library's only exported symbol: the entry through which a host creates the
// Palvio view controller and its audio unit, and draws its editor (either tab) and
// its program browser.

#include <cstdint>
#include <memory>

#include "PalvioAUv3/PalvioAUv3ViewController.h"
#include "PalvioDescriptor.h"
#include "foundation/Bundle.h"
#include "foundation/RunLoop.h"
#include "host/ExtensionEntry.h"
#include "plugin/SorvikAUv3.h"
#include "ui/Rendering.h"
#include "ui/SorvikAUv3SynthViewController.h"
#include "ui/SorvikAUv3ViewController.h"
#include "ui/Window.h"

namespace {

au::ViewController* createViewController(const char* bundlePath) {
    // The bundle is set before anything reads it: the tone generator loads the
    // multisounds of the main bundle once, when the first one is made.
    if (bundlePath && *bundlePath)
        fnd::Bundle::setMain(bundlePath);
    velmar::pelk::registerExtension(palvio_extension::makeDescriptor());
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

std::shared_ptr<PalvioAUv3ViewController> editorOf(SorvikAUv3ViewController& principal) {
    const auto& container = principal.editorVc();
    return container ? std::dynamic_pointer_cast<PalvioAUv3ViewController>(container->editor()) : nullptr;
}

// Shows the principal view in a window of the host view's size, lets `prepare` act on
// the editor as a user would, and draws the whole window, popovers included.
template <typename Prepare>
bool drawWindow(SorvikAUv3ViewController& principal, uint32_t width, uint32_t height, uint32_t* pixels,
                Prepare prepare) {
    auto window = std::make_shared<ui::Window>(cg::Rect(0, 0, double(width), double(height)));
    const std::shared_ptr<ui::View> root = principal.view();
    // What the audio unit queued while it was set up (the scale host's first reports
    // among it) is handled before the editor appears, as in a host that shows the editor
    // after loading the extension; reports arriving later would fade the keyboard out.
    fnd::RunLoop::main().runUntilIdle();
    window->addSubview(root);
    root->setFrame(window->bounds());
    // The editor is connected on the main queue.
    fnd::RunLoop::main().runUntilIdle();
    window->layoutIfNeeded();
    bool drawn = false;
    const auto editor = editorOf(principal);
    if (editor && prepare(*editor)) {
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
    // A popover's view lives in the window and leaves with it.
    if (editor && editor->presentedViewController())
        editor->presentedViewController()->view()->removeFromSuperview();
    root->removeFromSuperview();
    return drawn;
}

// Chooses a tab by touching its button, as the player would.
bool showTab(PalvioAUv3ViewController& editor, int64_t tab) {
    const auto* layout = editor.layout();
    if (!layout || !layout->tabControl() || tab >= layout->tabControl()->numberOfStates())
        return false;
    const auto& button = layout->tabControl()->buttons()[size_t(tab)];
    button->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    return layout->currentPageNumber() == uint64_t(tab);
}

// Only view controllers made by this library come back here.
bool drawPage(au::ViewController* viewController, uint32_t page, uint32_t width, uint32_t height,
              uint32_t* pixels) {
    auto* principal = static_cast<SorvikAUv3ViewController*>(viewController);
    if (!principal || !pixels || width == 0 || height == 0)
        return false;
    // A browser left open by an earlier drawing closes; the editor returns to its first tab.
    if (const auto editor = editorOf(*principal)) {
        editor->dismissPopover(false);
        if (editor->isViewLoaded())
            showTab(*editor, 0);
    }
    switch (page) {
    case kSorvikExtensionPageEditor:
        return drawWindow(*principal, width, height, pixels, [](PalvioAUv3ViewController& e) { return showTab(e, 0); });
    case kSorvikExtensionPageMod:
        return drawWindow(*principal, width, height, pixels, [](PalvioAUv3ViewController& e) { return showTab(e, 1); });
    case kSorvikExtensionPageBrowser:
        return drawWindow(*principal, width, height, pixels, [](PalvioAUv3ViewController& e) {
            if (!e.progButton())
                return false;
            e.programControlPushed(*e.progButton());
            return e.presentedViewController() != nullptr;
        });
    default:
        return false;
    }
}

bool drawEditor(au::ViewController* viewController, uint32_t width, uint32_t height, uint32_t* pixels) {
    return drawPage(viewController, kSorvikExtensionPageEditor, width, height, pixels);
}

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    static const SorvikExtensionInterface entry{kSorvikExtensionInterfaceVersion, &createViewController,
                                                &selectProgram, &drawEditor, &drawPage, nullptr};
    return &entry;
}
