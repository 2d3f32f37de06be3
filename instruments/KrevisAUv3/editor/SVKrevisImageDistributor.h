#pragma once

// The Krevis panel's recurring pictures by index, loaded and kept as SVImageDistributor
// does: the background, the octave and scale buttons and the long keyboard's keys.

#include "foundation/Bundle.h"
#include "ui/SVImageDistributor.h"

// The Krevis artwork lies in the extension's own bundle.
using KrevisImageLocator = SVExtensionImageLocator;

class SVKrevisImageDistributor : public SVImageDistributor {
public:
    enum Role : int {
        kBackground = 0,
        kOctaveUp = 1,
        kOctaveDown = 2,
        kScaleButton = 3,
        kArpKeyWhiteOff = 4,
        kArpKeyWhiteOn = 5,
        kArpKeyBlackOff = 6,
        kArpKeyBlackOn = 7,
        kCount = 8,
    };

    explicit SVKrevisImageDistributor(const fnd::Bundle* bundle = KrevisImageLocator::bundle());
};
