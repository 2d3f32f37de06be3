// The library's only exported symbol: the entry through which a host creates the
// wave-sequence instrument's audio unit, selects its programs and, once the instrument's
// editor is built, draws it.

#include "BrenikDescriptor.h"
#include "ui/SorvikAUv3ExtensionEntry.h"
#include "ui/SorvikInstrumentEditorController.h"

#if __has_include("BrenikAUv3ViewController.h")
#include "BrenikAUv3ViewController.h"

namespace {

struct BrenikEntry {
    using Editor = BrenikAUv3ViewController;
    static constexpr bool entryMakesEditor = true;
    static constexpr auto makeDescriptor = brenik_extension::makeDescriptor;
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, sorvikShowEditor<Editor>},
        {kSorvikExtensionPageBrowser, sorvikOpenProgramBrowser<Editor>},
    };
};

} // namespace
#else

namespace {

// No editor yet: the host plays the instrument and draws nothing.
bool noPage(SorvikInstrumentEditorController&) {
    return false;
}

struct BrenikEntry {
    using Editor = SorvikInstrumentEditorController;
    static constexpr bool drawsNothing = true;
    static constexpr auto makeDescriptor = brenik_extension::makeDescriptor;
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {{kSorvikExtensionPageEditor, noPage}};
};

} // namespace
#endif

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<BrenikEntry>::interface();
}
