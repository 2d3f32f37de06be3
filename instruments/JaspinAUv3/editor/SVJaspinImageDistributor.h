#pragma once

// The Jaspin panel's recurring images by role, loaded and kept as SVImageDistributor does.

#include "foundation/Bundle.h"
#include "ui/SVImageDistributor.h"

// The Jaspin artwork lies in the extension's own bundle.
using JaspinImageLocator = SVExtensionImageLocator;

class SVJaspinImageDistributor : public SVImageDistributor {
public:
    enum Role : int {
        kOctUpButton = 0,
        kOctDownButton = 1,
        kLedOff = 2,
        kLedOn = 3,
        kSwitchUp = 4,
        kSwitchCenter = 5,
        kSwitchDown = 6,
        kRoundButton = 7,
        kRoundButtonLarge = 8,
        kProgramDisplay = 9,
        kKeyWhiteOff = 10,
        kKeyWhiteOn = 11,
        kKeyBlackOff = 12,
        kKeyBlackOn = 13,
        kRoundButtonDec = 14, // the program buttons, with their arrows
        kRoundButtonInc = 15,
        kCount = 16,
    };

    explicit SVJaspinImageDistributor(const fnd::Bundle* bundle = JaspinImageLocator::bundle());
};
