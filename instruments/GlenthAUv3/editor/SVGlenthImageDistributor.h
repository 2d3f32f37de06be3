#pragma once

// The Glenth panel's recurring images by role, loaded and kept as SVImageDistributor does.

#include "foundation/Bundle.h"
#include "ui/SVImageDistributor.h"

// The Glenth artwork lies in the extension's own bundle.
using GlenthImageLocator = SVExtensionImageLocator;

class SVGlenthImageDistributor : public SVImageDistributor {
public:
    enum Role : int {
        kChordButtonOff = 0,
        kChordButtonOn = 1,
        kFx1ButtonOff = 2,
        kFx1ButtonOn = 3,
        kFx2ButtonOff = 4,
        kFx2ButtonOn = 5,
        kBackground = 6,
        kOctaveUp = 7,
        kOctaveDown = 8,
        kScaleButton = 9,
        kKeyWhiteOff = 10,
        kKeyWhiteOn = 11,
        kKeyBlackOff = 12,
        kKeyBlackOn = 13,
        kCount = 14,
    };

    explicit SVGlenthImageDistributor(const fnd::Bundle* bundle = GlenthImageLocator::bundle());
};
