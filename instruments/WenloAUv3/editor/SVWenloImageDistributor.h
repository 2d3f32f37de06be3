#pragma once

// The Wenlo panel's recurring pictures by index, loaded and kept as SVImageDistributor does.

#include "foundation/Bundle.h"
#include "ui/SVImageDistributor.h"

// Finds the bundle that holds the Wenlo artwork: the extension's own bundle, whose
// resources the build fills with the placeholder images.
class WenloImageLocator {
public:
    static const fnd::Bundle* bundle() { return &fnd::Bundle::main(); }
};

class SVWenloImageDistributor : public SVImageDistributor {
public:
    enum Picture : int {
        kBackground = 0,
        kOctaveUp = 1,
        kOctaveDown = 2,
        kScaleButton = 3,
        kKeyWhite = 4,
        kKeyWhiteOn = 5,
        kKeyBlack = 6,
        kKeyBlackOn = 7,
        kProgramButton = 8,
        kProgramInc = 9,
        kProgramDec = 10,
        kLedOff = 11,
        kLedOn = 12,
        kPageButton = 13,
        kCount = 14,
    };

    explicit SVWenloImageDistributor(const fnd::Bundle* bundle = WenloImageLocator::bundle());
};
