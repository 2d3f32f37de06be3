#pragma once

// The Fornel panel's recurring images by number, loaded and kept as SVImageDistributor does.

#include "ui/SVImageDistributor.h"

// The Fornel artwork lies in the extension's own bundle.
using FornelImageLocator = SVExtensionImageLocator;

class SVFornelImageDistributor : public SVImageDistributor {
public:
    enum Index : int {
        kTitleLogo0 = 0, // 0-5: the logos of the six source titles
        kOrvalleLogo = 6,
        kBackground = 7,
        kOctUpOff = 8,
        kOctUpOn = 9,
        kOctDownOff = 10,
        kOctDownOn = 11,
        kKeyWhiteOff = 12,
        kKeyWhiteOn = 13,
        kKeyBlackOff = 14,
        kKeyBlackOn = 15,
        kProgramButton = 16,
        kProgUpOff = 17,
        kProgDownOff = 18,
        kLedOff = 19,
        kLedOn = 20,
        kSwitchUp = 21,
        kSwitchCenter = 22,
        kSwitchDown = 23,
        kRoundButtonLarge = 24,
        kCount = 25,
    };

    SVFornelImageDistributor();
};
