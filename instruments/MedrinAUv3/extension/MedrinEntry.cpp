// The library's only exported symbol: the entry through which a host creates the Medrin
// audio unit. Until its own editor lands, the extension offers no drawing, names the
// instrument editor base as its editor type and the descriptor makes none.

#include "MedrinExtension.h"
#include "ui/SorvikAUv3ExtensionEntry.h"
#include "ui/SorvikInstrumentEditorController.h"

namespace {

struct MedrinEntry {
    using Editor = SorvikInstrumentEditorController;
    static constexpr bool drawsNothing = true;
    static constexpr auto makeDescriptor = medrin_extension::makeExtensionDescriptor;
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, sorvikShowEditor<Editor>},
    };
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<MedrinEntry>::interface();
}
