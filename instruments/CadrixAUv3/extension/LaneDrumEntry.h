// The entry of a lane drum extension: its descriptor with the instrument's tooltip
// provider, and its editor, which the entry makes. The pages a host may draw are the
// editor's own list.
#pragma once

#include "plugin/synth/vstxsynth/LaneDrumDescriptor.h"
#include "ui/SorvikAUv3ExtensionEntry.h"

#include <memory>

template <const velmar::sorvik::plugin::cadrix::LaneDrumSettings& Settings, class Tooltips, class EditorType,
          const auto& Pages>
struct LaneDrumEntry {
    using Editor = EditorType;
    static constexpr bool entryMakesEditor = true;
    static velmar::pelk::ExtensionDescriptor makeDescriptor() {
        velmar::pelk::ExtensionDescriptor descriptor =
            velmar::sorvik::plugin::cadrix::makeLaneDrumDescriptor(Settings);
        descriptor.createTooltipProvider = []() -> std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> {
            return std::make_shared<Tooltips>();
        };
        return descriptor;
    }
    static constexpr const auto& pages = Pages;
};
