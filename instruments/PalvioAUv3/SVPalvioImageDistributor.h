#pragma once

// The Palvio panel's recurring images by number, loaded and kept as SVImageDistributor does.

#include "foundation/Bundle.h"
#include "ui/SVImageDistributor.h"

// The Palvio artwork lies in the extension's own bundle.
using PalvioImageLocator = SVExtensionImageLocator;

class SVPalvioImageDistributor : public SVImageDistributor {
public:
    enum Index : int {
        kKnobLarge = 0,
        kKnobSmall = 1,
        kWheel = 2,
        kSyncButtonOff = 3,
        kSyncButtonOn = 4,
        kSyncButtonPushed = 5,
        kBackground = 6,
        kOctUpButtonOff = 7,
        kOctDownButtonOff = 8,
        kScaleButtonOff = 9,
        kKeyWhiteOff = 10,
        kKeyWhiteOn = 11,
        kKeyBlackOff = 12,
        kKeyBlackOn = 13,
        kProgramDisplay = 14,
        kProgramButtonUpOff = 15,
        kProgramButtonUpOn = 16,
        kProgramButtonDownOff = 17,
        kProgramButtonDownOn = 18,
        kCount = 21,
    };

    SVPalvioImageDistributor();
};
