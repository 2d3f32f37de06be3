#pragma once

// The Soltra panel's recurring pictures by index, loaded and kept as SVImageDistributor does.

#include "foundation/Bundle.h"
#include "ui/SVImageDistributor.h"

// Finds the bundle that holds the Soltra artwork: the extension's own bundle, whose
// resources the build fills with the placeholder images.
class SoltraImageLocator {
public:
    static const fnd::Bundle* bundle() { return &fnd::Bundle::main(); }
};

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
