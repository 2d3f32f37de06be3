#pragma once

// The Jaspin panel's recurring images by role, each loaded from the instrument's image
// bundle the first time it is asked for and kept. A missing image is asked for again
// next time.

#include <memory>
#include <string>
#include <vector>

#include "foundation/Bundle.h"
#include "ui/Image.h"

// Finds the bundle that holds the Jaspin artwork: the extension's own bundle, whose
// resources the build fills with the placeholder images.
class JaspinImageLocator {
public:
    static const fnd::Bundle* bundle() { return &fnd::Bundle::main(); }
};

class SVJaspinImageDistributor {
public:
    enum Role : int {
        kOctUpButton = 0,
        kOctDownButton = 1,
        kLedOff = 2,
        kLedOn = 3,
        kSwitchUp = 4,
        kSwitchCenter = 5,
        kSwitchDown = 6,
        kRoundButton = 7,
        kRoundButtonLarge = 8,
        kProgramDisplay = 9,
        kKeyWhiteOff = 10,
        kKeyWhiteOn = 11,
        kKeyBlackOff = 12,
        kKeyBlackOn = 13,
        kRoundButtonDec = 14, // the program buttons, with their arrows
        kRoundButtonInc = 15,
        kCount = 16,
    };

    explicit SVJaspinImageDistributor(const fnd::Bundle* bundle = JaspinImageLocator::bundle());

    // Null for a role outside the list or an image the bundle does not have.
    std::shared_ptr<ui::Image> image(int role);

    const fnd::Bundle* imageBundle() const { return imageBundle_; }
    const std::vector<std::string>& names() const { return names_; }

private:
    const fnd::Bundle* imageBundle_ = nullptr;
    std::vector<std::string> names_;
    std::vector<std::shared_ptr<ui::Image>> images_; // null while not loaded
};
