#pragma once

// The Wenlo panel's recurring pictures by index, loaded and kept as SVImageDistributor does.

#include "foundation/Bundle.h"
#include "ui/SVImageDistributor.h"
#include "ui/SVKeyboardPanelPictures.h"

// Finds the bundle that holds the Wenlo artwork: the extension's own bundle, whose
// resources the build fills with the placeholder images.
class WenloImageLocator {
public:
    static const fnd::Bundle* bundle() { return &fnd::Bundle::main(); }
};

class SVWenloImageDistributor : public SVImageDistributor, public SVKeyboardPanelPictures {
public:
    // After the keyboard panel's pictures.
    enum Picture : int {
        kPageButton = kPanelPictureCount,
        kCount = kPanelPictureCount + 1,
    };

    explicit SVWenloImageDistributor(const fnd::Bundle* bundle = WenloImageLocator::bundle());
};
