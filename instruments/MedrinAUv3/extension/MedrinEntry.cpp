// The library's only exported symbol: the entry through which a host creates the Medrin
// audio unit and its editor, and draws the editor: the loop page, the synth page, the
// keys and pads pages, the loop browser opened from a loop-file button and the program
// browser.

#include "MedrinAUv3ViewController.h"
#include "MedrinExtension.h"
#include "sampleimport/SVSampleImportScreens.h"
#include "ui/NavigationController.h"
#include "ui/SorvikAUv3ExtensionEntry.h"

namespace {

using Editor = MedrinAUv3ViewController;

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    velmar::pelk::ExtensionDescriptor descriptor = medrin_extension::makeExtensionDescriptor();
    // The editor container takes the editor as a ui::ViewController.
    descriptor.createEditor = [](const std::shared_ptr<au::AudioUnit>& audioUnit) -> std::shared_ptr<void> {
        return std::shared_ptr<ui::ViewController>(std::make_shared<Editor>(audioUnit));
    };
    return descriptor;
}

// Chooses a page with its tab (and the performance page with its buttons), as the player would.
bool showPage(Editor& medrin, int64_t page) {
    auto* layout = medrin.layout();
    if (!layout || layout->tabButtons.size() < 3)
        return false;
    const int64_t tab = std::min<int64_t>(page, 2);
    layout->tabButtons[size_t(tab)]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    if (page >= 2) {
        auto& button = page == 2 ? layout->keysPageButton : layout->padPageButton;
        if (button)
            button->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    }
    medrin.finishWaveformRendering();
    return medrin.currentPage() == page;
}

// Opens the loop browser from the first loop-file button.
bool openLoopBrowser(Editor& medrin) {
    if (!showPage(medrin, 0) || medrin.rexFileButtons().empty())
        return false;
    medrin.rexFileButtons()[0]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    auto* screen = SVSampleImportTabViewController::presentedBy(medrin);
    return screen && screen->showSegment(SVSampleImportTabViewController::kFactory) &&
           dynamic_cast<AUv3RexFileImportViewController*>(screen->currentViewController().get()) != nullptr;
}

struct MedrinEntry {
    using Editor = ::Editor;
    static constexpr auto makeDescriptor = ::makeDescriptor;
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, [](Editor& e) { return showPage(e, 0); }},
        {kSorvikExtensionPageSecond, [](Editor& e) { return showPage(e, 1); }},
        {kSorvikExtensionPageThird, [](Editor& e) { return showPage(e, 2); }},
        {kSorvikExtensionPageThird + 1, [](Editor& e) { return showPage(e, 3); }},
        {kSorvikExtensionPageImport, openLoopBrowser},
        {kSorvikExtensionPageBrowser, sorvikOpenProgramBrowser<Editor>},
    };
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<MedrinEntry>::interface();
}
