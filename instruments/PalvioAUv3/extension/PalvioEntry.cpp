// The library's only exported symbol: the entry through which a host creates the
// Palvio view controller and its audio unit, and draws its editor (either tab) and
// its program browser.

#include <cstdint>

#include "PalvioAUv3/PalvioAUv3ViewController.h"
#include "PalvioDescriptor.h"
#include "ui/SorvikAUv3ExtensionEntry.h"

namespace {

using Editor = PalvioAUv3ViewController;

// Chooses a tab by touching its button, as the player would.
bool showTab(Editor& editor, int64_t tab) {
    const auto* layout = editor.layout();
    if (!layout || !layout->tabControl() || tab >= layout->tabControl()->numberOfStates())
        return false;
    const auto& button = layout->tabControl()->buttons()[size_t(tab)];
    button->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    return layout->currentPageNumber() == uint64_t(tab);
}

struct PalvioEntry {
    using Editor = ::Editor;
    // The tone generator loads the multisounds of the main bundle once, when the first
    // one is made, which the entry does after setting the bundle.
    static constexpr auto makeDescriptor = palvio_extension::makeDescriptor;
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, [](Editor& e) { return showTab(e, 0); }},
        {kSorvikExtensionPageMod, [](Editor& e) { return showTab(e, 1); }},
        {kSorvikExtensionPageBrowser, sorvikOpenProgramBrowser<Editor>},
    };
    // The editor returns to its first tab; reports arriving after the editor appears
    // would fade the keyboard out, so what the audio unit queued runs before it shows.
    static void beforePage(Editor& palvio) {
        if (palvio.isViewLoaded())
            showTab(palvio, 0);
    }
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<PalvioEntry>::interface();
}
