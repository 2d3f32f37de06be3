// The library's only exported symbol: the entry through which a host creates the Xandel
// audio unit and its editor, and draws the editor's panel, the program browser and the
// sample browser.

#include "XandelAUv3ViewController.h"
#include "XandelDescriptor.h"
#include "XandelTooltipProvider.h"
#include "ui/SorvikAUv3ExtensionEntry.h"

namespace {

using Editor = XandelAUv3ViewController;

// Opens the sample browser of the selected pad from its sound button.
bool openSampleBrowser(Editor& editor) {
    if (!editor.waveformButton())
        return false;
    editor.sampleButtonPushed(*editor.waveformButton());
    return editor.presentedViewController() != nullptr;
}

struct XandelEntry {
    using Editor = XandelAUv3ViewController;
    static constexpr bool entryMakesEditor = true;
    static velmar::pelk::ExtensionDescriptor makeDescriptor() {
        velmar::pelk::ExtensionDescriptor descriptor = xandel_extension::makeDescriptor();
        descriptor.createTooltipProvider =
            []() -> std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> {
            return std::make_shared<XandelTooltipProvider>();
        };
        return descriptor;
    }
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, sorvikShowEditor<Editor>},
        {kSorvikExtensionPageBrowser, openSampleBrowser},
    };
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<XandelEntry>::interface();
}
