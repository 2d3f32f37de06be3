// The library's only exported symbol: the entry through which a host creates the
// Palvio view controller and its audio unit, and draws its editor (either tab) and
// its program browser.

#include <cstdint>
#include <memory>

#include "PalvioAUv3/PalvioAUv3ViewController.h"
#include "PalvioDescriptor.h"
#include "foundation/RunLoop.h"
#include "host/ExtensionEntry.h"
#include "ui/SorvikAUv3ExtensionPages.h"
#include "ui/SorvikAUv3ViewController.h"

namespace {

using Pages = SorvikAUv3ExtensionPages;

au::ViewController* createViewController(const char* bundlePath) {
    // The tone generator loads the multisounds of the main bundle once, when the first
    // one is made, so the bundle is set first.
    return Pages::createViewController(bundlePath, &palvio_extension::makeDescriptor);
}

std::shared_ptr<PalvioAUv3ViewController> editorOf(SorvikAUv3ViewController& principal) {
    return std::dynamic_pointer_cast<PalvioAUv3ViewController>(Pages::editorOf(principal));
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

bool showTabOf(ui::ViewController& editor, int64_t tab) {
    auto* palvio = dynamic_cast<PalvioAUv3ViewController*>(&editor);
    return palvio && showTab(*palvio, tab);
}

bool openBrowser(ui::ViewController& editor) {
    auto* palvio = dynamic_cast<PalvioAUv3ViewController*>(&editor);
    if (!palvio || !palvio->progButton())
        return false;
    palvio->programControlPushed(*palvio->progButton());
    return palvio->presentedViewController() != nullptr;
}

// Only view controllers made by this library come back here.
bool drawPage(au::ViewController* viewController, uint32_t page, uint32_t width, uint32_t height,
              uint32_t* pixels) {
    auto* principal = Pages::principalToDraw(viewController, width, height, pixels);
    if (!principal)
        return false;
    // A browser left open by an earlier drawing closes; the editor returns to its first tab.
    if (const auto editor = editorOf(*principal)) {
        editor->dismissPopover(false);
        if (editor->isViewLoaded())
            showTab(*editor, 0);
    }
    if (page != kSorvikExtensionPageEditor && page != kSorvikExtensionPageMod && page != kSorvikExtensionPageBrowser)
        return false;
    // What the audio unit queued while it was set up (the scale host's first reports
    // among it) is handled before the editor appears, as in a host that shows the editor
    // after loading the extension; reports arriving later would fade the keyboard out.
    principal->view();
    fnd::RunLoop::main().runUntilIdle();
    switch (page) {
    case kSorvikExtensionPageEditor:
        return Pages::drawWindow(*principal, width, height, pixels, [](ui::ViewController& e) { return showTabOf(e, 0); });
    case kSorvikExtensionPageMod:
        return Pages::drawWindow(*principal, width, height, pixels, [](ui::ViewController& e) { return showTabOf(e, 1); });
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
    static const SorvikExtensionInterface entry{kSorvikExtensionInterfaceVersion, &createViewController,
                                                &Pages::selectProgram, &drawEditor, &drawPage, nullptr,
                                                &Pages::listPrograms,
                                                &checkPage};
    return &entry;
}
