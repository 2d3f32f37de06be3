// The entry of a lane drum extension: its descriptor and the editor page a host may draw.
// Until the drum editors land, the extension has no editor of its own (the descriptor makes
// none) and names the instrument editor base as its editor type.
#pragma once

#include "plugin/synth/vstxsynth/LaneDrumDescriptor.h"
#include "ui/SorvikAUv3ExtensionEntry.h"
#include "ui/SorvikInstrumentEditorController.h"

template <const velmar::sorvik::plugin::cadrix::LaneDrumSettings& Settings> struct LaneDrumEntry {
    using Editor = SorvikInstrumentEditorController;
    static velmar::pelk::ExtensionDescriptor makeDescriptor() {
        return velmar::sorvik::plugin::cadrix::makeLaneDrumDescriptor(Settings);
    }
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, sorvikShowEditor<Editor>},
    };
};
