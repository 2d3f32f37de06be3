#pragma once

// The Hespa panel's recurring images by role, loaded and kept as SVImageDistributor does.

#include "foundation/Bundle.h"
#include "ui/SVImageDistributor.h"

// The Hespa artwork lies in the extension's own bundle.
using HespaImageLocator = SVExtensionImageLocator;

class SVHespaImageDistributor : public SVImageDistributor {
public:
    enum Role : int {
        kSmallKnob = 0,
        kLargeKnob = 1,
        kScaleKnob = 2,
        kToggleOff = 3,
        kToggleOn = 4,
        kToggleBpmOff = 5,
        kToggleBpmOn = 6,
        kToggleKeyOff = 7,
        kToggleKeyOn = 8,
        kLedOff = 9,
        kLedOn = 10,
        kTabButton = 11,
        kScaleButton = 12,
        kOctUp = 13,
        kOctDown = 14,
        kProgramInc = 15,
        kProgramDec = 16,
        kProgramDisplay = 17,
        kKeyWhite = 18,
        kKeyWhiteOn = 19,
        kKeyBlack = 20,
        kKeyBlackOn = 21,
        kBackground = 22,
        kCount = 23,
    };

    explicit SVHespaImageDistributor(const fnd::Bundle* bundle = HespaImageLocator::bundle());
};
