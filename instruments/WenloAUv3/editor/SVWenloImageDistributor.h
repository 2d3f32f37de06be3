#pragma once

// The Wenlo panel's recurring pictures by index, loaded and kept as SVImageDistributor does.

#include "foundation/Bundle.h"
#include "ui/SVImageDistributor.h"
#include "ui/SVKeyboardPanelPictures.h"

// The Wenlo artwork lies in the extension's own bundle.
using WenloImageLocator = SVExtensionImageLocator;

class SVWenloImageDistributor : public SVImageDistributor, public SVKeyboardPanelPictures {
public:
    // After the keyboard panel's pictures.
    enum Picture : int {
        kPageButton = kPanelPictureCount,
        kCount = kPanelPictureCount + 1,
    };

    explicit SVWenloImageDistributor(const fnd::Bundle* bundle = WenloImageLocator::bundle());
};
