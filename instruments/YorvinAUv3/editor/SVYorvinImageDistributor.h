#pragma once

// The Yorvin panel's recurring images by role, loaded and kept as SVImageDistributor does.

#include "foundation/Bundle.h"
#include "ui/SVImageDistributor.h"
#include "ui/SVKeyboardPanelPictures.h"

// The Yorvin artwork lies in the extension's own bundle.
using YorvinImageLocator = SVExtensionImageLocator;

class SVYorvinImageDistributor : public SVImageDistributor, public SVKeyboardStripPictures {
public:
    // After the keyboard strip's pictures.
    enum Role : int {
        kProgramLCD = kStripPictureCount,
        kProgramInc = kStripPictureCount + 1,
        kProgramDec = kStripPictureCount + 2,
        kCount = kStripPictureCount + 3,
    };

    explicit SVYorvinImageDistributor(const fnd::Bundle* bundle = YorvinImageLocator::bundle());
};
