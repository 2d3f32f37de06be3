#pragma once

// The Rillet panel's recurring images by role, loaded and kept as SVImageDistributor does.

#include "foundation/Bundle.h"
#include "ui/SVImageDistributor.h"

// The Rillet artwork lies in the extension's own bundle.
using RilletImageLocator = SVExtensionImageLocator;

class SVRilletImageDistributor : public SVImageDistributor {
public:
    enum Role : int {
        kBackground = 0,
        kOctaveUp = 1,
        kOctaveDown = 2,
        kScaleButton = 3,
        kKeyWhiteOff = 4,
        kKeyWhiteOn = 5,
        kKeyBlackOff = 6,
        kKeyBlackOn = 7,
        kProgramDisplay = 8,
        kProgramInc = 9,
        kProgramDec = 10,
        kCount = 11,
    };

    explicit SVRilletImageDistributor(const fnd::Bundle* bundle = RilletImageLocator::bundle());
};
