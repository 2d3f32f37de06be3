/*
 * Lists the panel's image names and hands them, with the extension's bundle, to the base class.
 */
#include "SVPalvioImageDistributor.h"

namespace {

// Position is the key: entry i must be the image for Index value i, so kWheel (2) picks the third
// name. Positions 19 and 20 repeat the names at 15 and 16.
const char* const kImageNames[SVPalvioImageDistributor::kCount] = {
    "Palvio_KnobLarge",           "Palvio_KnobSmall",         "Soltra_Wheel",
    "Palvio_SyncButtonOff",       "Palvio_SyncButtonOn",      "Palvio_SyncButtonPushed",
    "Palvio_background",          "Palvio_OctUpButtonOff",    "Palvio_OctDownButtonOff",
    "Palvio_ScaleButtonOff",      "Palvio_KeyWhiteOff",       "Palvio_KeyWhiteOn",
    "Palvio_KeyBlackOff",         "Palvio_KeyBlackOn",        "Palvio_ProgramDisplay",
    "Palvio_ProgramButtonUpOff",  "Palvio_ProgramButtonUpOn", "Palvio_ProgramButtonDownOff",
    "Palvio_ProgramButtonDownOn", "Palvio_ProgramButtonUpOff", "Palvio_ProgramButtonUpOn",
};

} // namespace

SVPalvioImageDistributor::SVPalvioImageDistributor()
    : SVImageDistributor(PalvioImageLocator::bundle(), {std::begin(kImageNames), std::end(kImageNames)}) {}
