// The library's only exported symbol: the entry through which a host creates the Norrow
// view controller and its audio unit, and draws its editor panel, the program browser and
// the sample import screen on either tab.

#include <cstdint>

#include "NorrowAUv3ViewController.h"
#include "NorrowDescriptor.h"
#include "sampleimport/SVSampleImportScreens.h"
#include "ui/SorvikAUv3ExtensionEntry.h"

namespace {

using Editor = NorrowAUv3ViewController;

// Lets queued waveform renders land before the panel is drawn.
bool settle(Editor& norrow) {
    norrow.finishWaveformRendering();
    return true;
}

// Opens the sample import screen from the sample button, on the given tab.
bool openImport(Editor& norrow, int64_t segment) {
    if (!settle(norrow) || !norrow.sampleButton())
        return false;
    norrow.sampleButton()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    const auto screen = norrow.importViewController();
    if (!screen)
        return false;
    screen->view();
    screen->segmentValueChanged(segment);
    return screen->selectedSegment() == segment;
}

bool openBrowser(Editor& norrow) {
    return settle(norrow) && sorvikOpenProgramBrowser(norrow);
}

struct NorrowEntry {
    using Editor = ::Editor;
    using Import = SVSampleImportTabViewController;
    static constexpr auto makeDescriptor = norrow_extension::makeDescriptor;
    static constexpr bool entryMakesEditor = true;
    static constexpr bool picksDocuments = true;
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, settle},
        {kSorvikExtensionPageBrowser, openBrowser},
        {kSorvikExtensionPageImport, [](Editor& e) { return openImport(e, Import::kFactory); }},
        {kSorvikExtensionPageFiles, [](Editor& e) { return openImport(e, Import::kLocal); }},
    };
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<NorrowEntry>::interface();
}
