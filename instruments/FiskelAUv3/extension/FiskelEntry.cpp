// The library's only exported symbol: the entry through which a host creates the Fiskel
// view controller and its audio unit, and draws its editor: the SAMPLE page (also with
// the region markers), the ARP and EFFECT pages, the sample import screen on either
// tab and the program browser.

#include <cstdint>

#include "FiskelAUv3ViewController.h"
#include "FiskelDescriptor.h"
#include "sampleimport/SVSampleImportScreens.h"
#include "ui/NavigationController.h"
#include "ui/SorvikAUv3ExtensionEntry.h"

namespace {

using Editor = FiskelAUv3ViewController;

// Chooses a page and a slider mode by touching their buttons, as the player would.
bool showPage(Editor& fiskel, int64_t page, int64_t mode) {
    if (size_t(page) >= fiskel.pageButtons().size())
        return false;
    fiskel.pageButtons()[size_t(page)]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    if (page == Editor::kSamplePage && size_t(mode) < fiskel.modeButtons().size() &&
        fiskel.currentParamMode() != mode) {
        fiskel.modeButtons()[size_t(mode)]->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
        fiskel.modeButtons()[size_t(mode)]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    }
    fiskel.finishWaveformRendering();
    return fiskel.currentPage() == page;
}

// Opens the sample import screen from the sample button, on the given tab.
bool openImport(Editor& fiskel, int64_t segment) {
    if (!fiskel.sampleButton())
        return false;
    fiskel.finishWaveformRendering();
    fiskel.sampleButton()->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    auto* screen = SVSampleImportTabViewController::presentedBy(fiskel);
    return screen && screen->showSegment(segment);
}

struct FiskelEntry {
    using Editor = ::Editor;
    using Import = SVSampleImportTabViewController;
    static constexpr auto makeDescriptor = fiskel_extension::makeDescriptor;
    static constexpr bool picksDocuments = true;
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, [](Editor& e) { return showPage(e, Editor::kSamplePage, 0); }},
        {kSorvikExtensionPageMarker,
         [](Editor& e) { return showPage(e, Editor::kSamplePage, Editor::kMarkerMode); }},
        {kSorvikExtensionPageArp, [](Editor& e) { return showPage(e, Editor::kArpPage, 0); }},
        {kSorvikExtensionPageEffect, [](Editor& e) { return showPage(e, Editor::kEffectPage, 0); }},
        {kSorvikExtensionPageImport, [](Editor& e) { return openImport(e, Import::kFactory); }},
        {kSorvikExtensionPageFiles, [](Editor& e) { return openImport(e, Import::kLocal); }},
        {kSorvikExtensionPageBrowser, sorvikOpenProgramBrowser<Editor>},
    };
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<FiskelEntry>::interface();
}
