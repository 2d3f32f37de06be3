#pragma once

// The Varnel panel's recurring pictures by index, loaded and kept as SVImageDistributor does.

#include "foundation/Bundle.h"
#include "ui/SVImageDistributor.h"

// Finds the bundle that holds the Varnel artwork: the extension's own bundle, whose
// resources the build fills with the placeholder images.
class VarnelImageLocator {
public:
    static const fnd::Bundle* bundle() { return &fnd::Bundle::main(); }
};

class SVVarnelImageDistributor : public SVImageDistributor {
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
        kSliderRed = 13,
        kSliderGreen = 14,
        kSliderYellow = 15,
        kSliderGray = 16,
        kToggleOff = 17,
        kToggleOn = 18,
        kToggleDown = 19,
        kToggleUp = 20,
        kBendControl = 21,
        kSliderTab = 22,
        kCount = 23,
    };

    explicit SVVarnelImageDistributor(const fnd::Bundle* bundle = VarnelImageLocator::bundle());
};
