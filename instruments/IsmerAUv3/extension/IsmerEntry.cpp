// The library's only exported symbol: the entry through which a host creates the Ismer
// audio unit and its editor, and draws the editor's panel and the program browser.

#include "IsmerAUv3ViewController.h"
#include "IsmerDescriptor.h"
#include "IsmerTooltipProvider.h"
#include "ui/SorvikAUv3ExtensionEntry.h"

namespace {

struct IsmerEntry {
    using Editor = IsmerAUv3ViewController;
    static constexpr bool entryMakesEditor = true;
    static velmar::pelk::ExtensionDescriptor makeDescriptor() {
        velmar::pelk::ExtensionDescriptor descriptor = ismer_extension::makeDescriptor();
        descriptor.createTooltipProvider =
            []() -> std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> {
            return std::make_shared<IsmerTooltipProvider>();
        };
        return descriptor;
    }
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, sorvikShowEditor<Editor>},
        {kSorvikExtensionPageBrowser, sorvikOpenProgramBrowser<Editor>},
    };
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<IsmerEntry>::interface();
}
