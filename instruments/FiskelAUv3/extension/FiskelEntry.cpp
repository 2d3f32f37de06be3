// The library's only exported symbol: the entry through which a host creates the Fiskel
// view controller and its audio unit, and draws its editor: the SAMPLE page (also with
// the region markers), the ARP and EFFECT pages, the sample import screen on either
// tab and the program browser.

#include <cstdint>
#include <memory>

#include "FiskelAUv3ViewController.h"
#include "FiskelDescriptor.h"
#include "foundation/RunLoop.h"
#include "sampleimport/SVSampleImportScreens.h"
#include "ui/NavigationController.h"
#include "host/ExtensionEntry.h"
#include "ui/SorvikAUv3ExtensionPages.h"
#include "ui/SorvikAUv3ViewController.h"

namespace {

using Pages = SorvikAUv3ExtensionPages;

au::ViewController* createViewController(const char* bundlePath) {
    return Pages::createViewController(bundlePath, &fiskel_extension::makeDescriptor);
}

std::shared_ptr<FiskelAUv3ViewController> editorOf(SorvikAUv3ViewController& principal) {
    return std::dynamic_pointer_cast<FiskelAUv3ViewController>(Pages::editorOf(principal));
}

// Chooses a page and a slider mode by touching their buttons, as the player would.
bool showPage(ui::ViewController& editor, int64_t page, int64_t mode) {
    auto* fiskel = dynamic_cast<FiskelAUv3ViewController*>(&editor);
    if (!fiskel || size_t(page) >= fiskel->pageButtons().size())
        return false;
    fiskel->pageButtons()[size_t(page)]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    if (page == FiskelAUv3ViewController::kSamplePage && size_t(mode) < fiskel->modeButtons().size() &&
        fiskel->currentParamMode() != mode) {
        fiskel->modeButtons()[size_t(mode)]->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
        fiskel->modeButtons()[size_t(mode)]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    }
    fiskel->finishWaveformRendering();
    return fiskel->currentPage() == page;
}

// Opens the sample import screen from the sample button, on the given tab.
bool openImport(ui::ViewController& editor, int64_t segment) {
    auto* fiskel = dynamic_cast<FiskelAUv3ViewController*>(&editor);
    if (!fiskel || !fiskel->sampleButton())
        return false;
    fiskel->finishWaveformRendering();
    fiskel->sampleButton()->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    auto* navigation = dynamic_cast<ui::NavigationController*>(fiskel->presentedViewController().get());
    auto* screen = navigation ? dynamic_cast<SVSampleImportTabViewController*>(navigation->topViewController().get())
                              : nullptr;
    if (!screen)
        return false;
    screen->view();
    screen->segmentValueChanged(segment);
    return screen->selectedSegment() == segment;
}

bool openBrowser(ui::ViewController& editor) {
    auto* fiskel = dynamic_cast<FiskelAUv3ViewController*>(&editor);
    if (!fiskel || !fiskel->progButton())
        return false;
    fiskel->programControlPushed(*fiskel->progButton());
    return fiskel->presentedViewController() != nullptr;
}

// Only view controllers made by this library come back here.
bool drawPage(au::ViewController* viewController, uint32_t page, uint32_t width, uint32_t height,
              uint32_t* pixels) {
    auto* principal = Pages::principalToDraw(viewController, width, height, pixels);
    if (!principal)
        return false;
    if (const auto editor = editorOf(*principal))
        editor->dismissPopover(false);
    principal->view();
    fnd::RunLoop::main().runUntilIdle();
    using Editor = FiskelAUv3ViewController;
    switch (page) {
    case kSorvikExtensionPageEditor:
        return Pages::drawWindow(*principal, width, height, pixels,
                                 [](ui::ViewController& e) { return showPage(e, Editor::kSamplePage, 0); });
    case kSorvikExtensionPageMarker:
        return Pages::drawWindow(*principal, width, height, pixels, [](ui::ViewController& e) {
            return showPage(e, Editor::kSamplePage, Editor::kMarkerMode);
        });
    case kSorvikExtensionPageArp:
        return Pages::drawWindow(*principal, width, height, pixels,
                                 [](ui::ViewController& e) { return showPage(e, Editor::kArpPage, 0); });
    case kSorvikExtensionPageEffect:
        return Pages::drawWindow(*principal, width, height, pixels,
                                 [](ui::ViewController& e) { return showPage(e, Editor::kEffectPage, 0); });
    case kSorvikExtensionPageImport:
        return Pages::drawWindow(*principal, width, height, pixels, [](ui::ViewController& e) {
            return openImport(e, SVSampleImportTabViewController::kFactory);
        });
    case kSorvikExtensionPageFiles:
        return Pages::drawWindow(*principal, width, height, pixels, [](ui::ViewController& e) {
            return openImport(e, SVSampleImportTabViewController::kLocal);
        });
    case kSorvikExtensionPageBrowser:
        return Pages::drawWindow(*principal, width, height, pixels, openBrowser);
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
