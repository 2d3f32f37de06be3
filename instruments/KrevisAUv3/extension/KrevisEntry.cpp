// The library's only exported symbol: the entry through which a host creates the keyboard's
// audio unit and its editor, and draws the editor: the panel, the panel with the long
// keyboard, the first slot's effect picker open over the panel, and the program browser.

#include "KrevisAUv3ViewController.h"
#include "KrevisDescriptor.h"
#include "ui/SorvikAUv3ExtensionEntry.h"

namespace {

using Editor = KrevisAUv3ViewController;

// The drawer button switches between the layouts, as the player would.
bool showLayout(Editor& krevis, bool longKeyboard) {
    auto* layout = krevis.layout();
    if (!layout || !layout->keyboardButton)
        return false;
    if (krevis.isLongKeyboard() != longKeyboard) {
        layout->keyboardButton->setOn(longKeyboard);
        layout->keyboardButton->sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    }
    return krevis.isLongKeyboard() == longKeyboard;
}

bool showLongKeyboard(Editor& krevis) {
    return showLayout(krevis, true);
}

// A tap on the first slot's type label opens its effect picker.
bool openEffectPicker(Editor& krevis) {
    auto* layout = krevis.layout();
    if (!layout || !layout->fx1TypeLabel)
        return false;
    krevis.fx1ButtonPushed(*layout->fx1TypeLabel);
    return krevis.currentPopoverViewController() != nullptr;
}

struct KrevisEntry {
    using Editor = KrevisAUv3ViewController;
    static constexpr auto makeDescriptor = krevis_extension::makeDescriptor;
    // Every page starts from the normal layout.
    static void beforePage(Editor& editor) { showLayout(editor, false); }
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, sorvikShowEditor<Editor>},
        {kSorvikExtensionPageKeyboard, showLongKeyboard},
        {kSorvikExtensionPageEffect, openEffectPicker},
        {kSorvikExtensionPageBrowser, sorvikOpenProgramBrowser<Editor>},
    };
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<KrevisEntry>::interface();
}
