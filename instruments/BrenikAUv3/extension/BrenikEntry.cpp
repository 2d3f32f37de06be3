// The library's only exported symbol: the entry through which a host creates the
// wave-sequence instrument's audio unit, selects its programs and draws its editor: the
// page, the program browser, the rhythm-pattern list, the amp-type list and the sound
// selector.

#include "BrenikDescriptor.h"
#include "ui/SorvikAUv3ExtensionEntry.h"
#include "ui/SorvikInstrumentEditorController.h"

#if __has_include("BrenikAUv3ViewController.h")
#include "BrenikAUv3ViewController.h"

namespace {

// The timer's work runs and the waveform strips land before the page is drawn.
bool showPage(BrenikAUv3ViewController& brenik) {
    brenik.finishWaveformRendering();
    return sorvikShowEditor(brenik);
}

bool openBrowser(BrenikAUv3ViewController& brenik) {
    brenik.finishWaveformRendering();
    return sorvikOpenProgramBrowser(brenik);
}

bool openPatterns(BrenikAUv3ViewController& brenik) {
    return brenik.showRhythmPatterns();
}

bool openAmps(BrenikAUv3ViewController& brenik) {
    return brenik.showAmpTypes();
}

bool openSounds(BrenikAUv3ViewController& brenik) {
    return brenik.showSoundSelector();
}

struct BrenikEntry {
    using Editor = BrenikAUv3ViewController;
    static constexpr bool entryMakesEditor = true;
    static constexpr auto makeDescriptor = brenik_extension::makeDescriptor;
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, showPage},
        {kSorvikExtensionPageBrowser, openBrowser},
        {kSorvikExtensionPagePatterns, openPatterns},
        {kSorvikExtensionPageAmps, openAmps},
        {kSorvikExtensionPageSounds, openSounds},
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
