#pragma once

// The Yorvin panel's recurring images by role, loaded and kept as SVImageDistributor does.

#include "foundation/Bundle.h"
#include "ui/SVImageDistributor.h"

// Finds the bundle that holds the Yorvin artwork: the extension's own bundle, whose
// resources the build fills with the placeholder images.
class YorvinImageLocator {
public:
    static const fnd::Bundle* bundle() { return &fnd::Bundle::main(); }
};

class SVYorvinImageDistributor : public SVImageDistributor {
public:
    enum Role : int {
        kBackground = 0,
        kOctaveUp = 1,
        kOctaveDown = 2,
        kScaleButton = 3,
        kKeyWhite = 4,
        kKeyWhiteOn = 5,
        kKeyBlack = 6,
        kKeyBlackOn = 7,
        kProgramLCD = 8,
        kProgramInc = 9,
        kProgramDec = 10,
        kCount = 11,
    };

    explicit SVYorvinImageDistributor(const fnd::Bundle* bundle = YorvinImageLocator::bundle());
};
