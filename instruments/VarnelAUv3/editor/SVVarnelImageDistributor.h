#pragma once

// The Varnel panel's recurring pictures by index, loaded and kept as SVImageDistributor does.

#include "foundation/Bundle.h"
#include "ui/SVImageDistributor.h"
#include "ui/SVKeyboardPanelPictures.h"

// The Varnel artwork lies in the extension's own bundle.
using VarnelImageLocator = SVExtensionImageLocator;

class SVVarnelImageDistributor : public SVImageDistributor, public SVKeyboardPanelPictures {
public:
    // After the keyboard panel's pictures.
    enum Picture : int {
        kSliderRed = kPanelPictureCount,
        kSliderGreen = kPanelPictureCount + 1,
        kSliderYellow = kPanelPictureCount + 2,
        kSliderGray = kPanelPictureCount + 3,
        kToggleOff = kPanelPictureCount + 4,
        kToggleOn = kPanelPictureCount + 5,
        kToggleDown = kPanelPictureCount + 6,
        kToggleUp = kPanelPictureCount + 7,
        kBendControl = kPanelPictureCount + 8,
        kSliderTab = kPanelPictureCount + 9,
        kCount = kPanelPictureCount + 10,
    };

    explicit SVVarnelImageDistributor(const fnd::Bundle* bundle = VarnelImageLocator::bundle());
};
