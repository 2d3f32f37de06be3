#pragma once

// The Vossel panel's recurring images by number, loaded and kept as SVImageDistributor does.

#include "ui/SVImageDistributor.h"

// The Vossel artwork lies in the extension's own bundle.
using VosselImageLocator = SVExtensionImageLocator;

class SVVosselImageDistributor : public SVImageDistributor {
public:
    enum Index : int {
        kBackground = 0,
        kOctaveUpOff,
        kOctaveDownOff,
        kScaleOff,
        kKeyWhiteOff,
        kKeyWhiteOn,
        kKeyBlackOff,
        kKeyBlackOn,
        kProgramScreenGlare,
        kNextOff,
        kNextOn,
        kPreviousOff,
        kPreviousOn,
        kScreenFrame,
        kPageOn,
        kPageOff,
        kKnobMaster,
        kKnobValue,
        kCount,
    };
    SVVosselImageDistributor();
};
