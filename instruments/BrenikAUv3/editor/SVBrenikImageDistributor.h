#pragma once

// The Brenik page's recurring pictures by index, loaded and kept as SVImageDistributor
// does: the background, the octave buttons, the four keys and the program section's
// button and arrows.

#include "foundation/Bundle.h"
#include "ui/SVImageDistributor.h"

// The Brenik artwork lies in the extension's own bundle.
using BrenikImageLocator = SVExtensionImageLocator;

class SVBrenikImageDistributor : public SVImageDistributor {
public:
    enum Role : int {
        kBackground = 0,
        kOctaveUp = 1,
        kOctaveUpHighlight = 2,
        kOctaveDown = 3,
        kOctaveDownHighlight = 4,
        kKeyWhiteOff = 5,
        kKeyWhiteOn = 6,
        kKeyBlackOff = 7,
        kKeyBlackOn = 8,
        kProgramButton = 9,
        kProgramIncOn = 10,
        kProgramIncOff = 11,
        kProgramDecOn = 12,
        kProgramDecOff = 13,
        kCount = 14,
    };

    explicit SVBrenikImageDistributor(const fnd::Bundle* bundle = BrenikImageLocator::bundle());
};
