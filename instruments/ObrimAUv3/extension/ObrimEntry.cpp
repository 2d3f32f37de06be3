// The library's only exported symbol: the entry through which a host creates the Obrim
// view controller and its audio unit, and draws its editor, the program browser and the
// pad sample browser.

#include "ObrimAUv3ViewController.h"
#include "ObrimDescriptor.h"
#include "ui/SorvikAUv3ExtensionEntry.h"

namespace {

using Editor = ObrimAUv3ViewController;

// Lets the sample screen's refresh and render land before the panel is drawn.
bool settle(Editor& obrim) {
    obrim.finishWaveformRendering();
    return true;
}

bool openBrowser(Editor& obrim) {
    return settle(obrim) && sorvikOpenProgramBrowser(obrim);
}

bool openSampleBrowser(Editor& obrim) {
    if (!settle(obrim) || !obrim.sampleButton())
        return false;
    obrim.sampleButton()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    return obrim.presentedViewController() != nullptr;
}

struct ObrimEntry {
    using Editor = ::Editor;
    static constexpr auto makeDescriptor = obrim_extension::makeDescriptor;
    static constexpr bool entryMakesEditor = true;
    static constexpr bool picksDocuments = true;
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, settle},
        {kSorvikExtensionPageBrowser, openBrowser},
        {kSorvikExtensionPageImport, openSampleBrowser},
    };
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<ObrimEntry>::interface();
}
