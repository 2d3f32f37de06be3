// The library's only exported symbol: the entry through which a host creates the keyboard's
// audio unit. Until its own editor lands, the extension offers no drawing, names the
// instrument editor base as its editor type and the descriptor makes none.

#include "KrevisDescriptor.h"
#include "ui/SorvikAUv3ExtensionEntry.h"
#include "ui/SorvikInstrumentEditorController.h"

namespace {

struct KrevisEntry {
    using Editor = SorvikInstrumentEditorController;
    static constexpr bool drawsNothing = true;
    static constexpr auto makeDescriptor = krevis_extension::makeDescriptor;
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, sorvikShowEditor<Editor>},
    };
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<KrevisEntry>::interface();
}
