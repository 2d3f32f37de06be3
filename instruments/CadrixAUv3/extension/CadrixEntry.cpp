// The library's only exported symbol: the entry through which a host creates the Cadrix
// audio unit.

#include "CadrixTooltipProvider.h"
#include "LaneDrumEntry.h"

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<
        LaneDrumEntry<velmar::sorvik::plugin::cadrix::kCadrixSettings, CadrixTooltipProvider>>::interface();
}
