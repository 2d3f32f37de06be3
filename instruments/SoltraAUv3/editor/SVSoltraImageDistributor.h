#pragma once

// The Soltra panel's recurring pictures by index, loaded and kept as SVImageDistributor does.

#include "foundation/Bundle.h"
#include "ui/SVImageDistributor.h"

// The Soltra artwork lies in the extension's own bundle.
using SoltraImageLocator = SVExtensionImageLocator;

class SVSoltraImageDistributor : public SVImageDistributor {
public:
    enum Picture : int {
        kBackground = 0,
        kOctUpOff = 1,
        kOctUpOn = 2,
        kOctDownOff = 3,
        kOctDownOn = 4,
        kScaleButton = 5,
        kButtonOff = 6,
        kButtonOn = 7,
        kLedOff = 8,
        kLedOn = 9,
        kProgramButton = 10,
        kProgramDisplay = 11,
        kKeyWhiteOff = 12,
        kKeyWhiteOn = 13,
        kKeyBlackOff = 14,
        kKeyBlackOn = 15,
        kTab0 = 16,
        kTab1 = 17,
        kCount = 18,
    };

    explicit SVSoltraImageDistributor(const fnd::Bundle* bundle = SoltraImageLocator::bundle());
};
