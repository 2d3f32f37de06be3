// The entry of a lane drum extension: its descriptor. Until the drum editors land, the
// extension has no editor of its own (the descriptor makes none), offers no drawing and
// names the instrument editor base as its editor type.
#pragma once

#include "plugin/synth/vstxsynth/LaneDrumDescriptor.h"
#include "ui/SorvikAUv3ExtensionEntry.h"
#include "ui/SorvikInstrumentEditorController.h"

#include <memory>
#include <type_traits>

// Tooltips: the instrument's provider, or void for none yet.
template <const velmar::sorvik::plugin::cadrix::LaneDrumSettings& Settings, class Tooltips = void>
struct LaneDrumEntry {
    using Editor = SorvikInstrumentEditorController;
    static constexpr bool drawsNothing = true;
    static velmar::pelk::ExtensionDescriptor makeDescriptor() {
        velmar::pelk::ExtensionDescriptor descriptor =
            velmar::sorvik::plugin::cadrix::makeLaneDrumDescriptor(Settings);
        if constexpr (!std::is_void_v<Tooltips>)
            descriptor.createTooltipProvider =
                []() -> std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> {
                return std::make_shared<Tooltips>();
            };
        return descriptor;
    }
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, sorvikShowEditor<Editor>},
    };
};
