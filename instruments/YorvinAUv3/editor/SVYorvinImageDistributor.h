#pragma once

// The Yorvin panel's recurring images by role, loaded and kept as SVImageDistributor does.

#include "foundation/Bundle.h"
#include "ui/SVImageDistributor.h"
#include "ui/SVKeyboardPanelPictures.h"

// Finds the bundle that holds the Yorvin artwork: the extension's own bundle, whose
// resources the build fills with the placeholder images.
class YorvinImageLocator {
public:
    static const fnd::Bundle* bundle() { return &fnd::Bundle::main(); }
};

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
