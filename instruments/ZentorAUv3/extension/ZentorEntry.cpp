// The library's only exported symbol: the entry through which a host creates the Zentor
// view controller and its audio unit, and draws its editor: the pages "1", "2", "Fx" and
// "Info", the cartridge program browser and the pad sample browser.

#include "ZentorAUv3ViewController.h"
#include "ZentorDescriptor.h"
#include "ui/SorvikAUv3ExtensionEntry.h"

namespace {

using Editor = ZentorAUv3ViewController;

// Chooses a page as the player does: the selector's taps step through "1", "2" and "Fx",
// the info button shows "Info".
bool showPage(Editor& zentor, int page) {
    if (!zentor.layout().tabSlider || !zentor.layout().infoButton)
        return false;
    auto& selector = *zentor.layout().tabSlider;
    for (int taps = 0; taps < 3 && zentor.layout().currentPageNumber != page && page != Editor::kInfoPage;
         ++taps) {
        selector.sendActionsForControlEvents(ui::ControlEvents::TouchDown);
        selector.sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    }
    if ((page == Editor::kInfoPage) != (zentor.layout().currentPageNumber == Editor::kInfoPage))
        zentor.layout().infoButton->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    return zentor.layout().currentPageNumber == page;
}

bool openBrowser(Editor& zentor) {
    if (!zentor.programBrowseButton())
        return false;
    zentor.programBrowseButton()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    return zentor.presentedViewController() != nullptr;
}

bool openSampleBrowser(Editor& zentor) {
    if (!showPage(zentor, 1) || !zentor.layout().sampleNameLabel)
        return false;
    zentor.sampleNamePushed(*zentor.layout().sampleNameLabel);
    return zentor.importViewController() != nullptr;
}

struct ZentorEntry {
    using Editor = ::Editor;
    static constexpr auto makeDescriptor = zentor_extension::makeDescriptor;
    static constexpr bool entryMakesEditor = true;
    static constexpr bool picksDocuments = true;
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, [](Editor& e) { return showPage(e, 0); }},
        {kSorvikExtensionPageSecond, [](Editor& e) { return showPage(e, 1); }},
        {kSorvikExtensionPageEffect, [](Editor& e) { return showPage(e, 2); }},
        {kSorvikExtensionPageInfo, [](Editor& e) { return showPage(e, Editor::kInfoPage); }},
        {kSorvikExtensionPageBrowser, openBrowser},
        {kSorvikExtensionPageImport, openSampleBrowser},
    };
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<ZentorEntry>::interface();
}
