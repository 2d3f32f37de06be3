#pragma once

// The Pendro panel's recurring images by role, loaded and kept as SVImageDistributor does.

#include "foundation/Bundle.h"
#include "ui/SVImageDistributor.h"

// The Pendro artwork lies in the extension's own bundle.
using PendroImageLocator = SVExtensionImageLocator;

class SVPendroImageDistributor : public SVImageDistributor {
public:
    enum Role : int {
        kBackground = 0,
        kLayerControllers = 1,
        kOctaveUp = 2,
        kOctaveDown = 3,
        kScaleButton = 4,
        kProgramButton = 5,
        kProgramInc = 6,
        kProgramDec = 7,
        kKeyWhiteOff = 8,
        kKeyWhiteOn = 9,
        kKeyBlackOff = 10,
        kKeyBlackOn = 11,
        kKnob = 12,
        kKnobMedium = 13,
        kKnobSmall = 14,
        kKnobTwist = 15,
        kCount = 16,
    };

    explicit SVPendroImageDistributor(const fnd::Bundle* bundle = PendroImageLocator::bundle());
};
