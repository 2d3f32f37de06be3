// The library's only exported symbol: the entry through which a host creates the Tolvar
// view controller and its audio unit, and draws its Main and Mixer pages, the program
// browser and the sample import screen on either tab.

#include <cstdint>

#include "TolvarAUv3ViewController.h"
#include "TolvarDescriptor.h"
#include "sampleimport/SVSampleImportScreens.h"
#include "ui/SorvikAUv3ExtensionEntry.h"

namespace {

using Editor = TolvarAUv3ViewController;

// Shows the page whose button is touched (the Main page button or the Mixer one).
bool showPage(Editor& tolvar, bool mixer) {
    const auto& button = mixer ? tolvar.mixerViewButton() : tolvar.mainViewButton();
    if (!button)
        return false;
    if (!button->on()) {
        button->setOn(true);
        tolvar.updatePage(*button);
    }
    return tolvar.mainPageShown() != mixer;
}

// Opens the sample import screen from the current pad's sample button, on the given tab.
bool openImport(Editor& tolvar, int64_t segment) {
    if (!showPage(tolvar, false))
        return false;
    auto* button = dynamic_cast<ui::Control*>(tolvar.uiControls().at(size_t(Editor::kPadStride * tolvar.currentPart())).get());
    if (!button)
        return false;
    button->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    const auto screen = tolvar.importViewController();
    if (!screen)
        return false;
    screen->view();
    screen->segmentValueChanged(segment);
    return screen->selectedSegment() == segment;
}

struct TolvarEntry {
    using Editor = ::Editor;
    using Import = SVSampleImportTabViewController;
    static constexpr auto makeDescriptor = tolvar_extension::makeDescriptor;
    static constexpr bool entryMakesEditor = true;
    static constexpr bool picksDocuments = true;
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, [](Editor& e) { return showPage(e, false); }},
        {kSorvikExtensionPageSecond, [](Editor& e) { return showPage(e, true); }},
        {kSorvikExtensionPageBrowser, [](Editor& e) { return showPage(e, false) && sorvikOpenProgramBrowser(e); }},
        {kSorvikExtensionPageImport, [](Editor& e) { return openImport(e, Import::kFactory); }},
        {kSorvikExtensionPageFiles, [](Editor& e) { return openImport(e, Import::kLocal); }},
    };
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<TolvarEntry>::interface();
}
