#pragma once

// The Rillet panel's recurring images by role, each loaded from the instrument's image
// bundle the first time it is asked for and kept. A missing image is asked for again
// next time.

#include <memory>
#include <string>
#include <vector>

#include "foundation/Bundle.h"
#include "ui/Image.h"

// Finds the bundle that holds the Rillet artwork: the extension's own bundle, whose
// resources the build fills with the placeholder images.
class RilletImageLocator {
public:
    static const fnd::Bundle* bundle() { return &fnd::Bundle::main(); }
};

class SVRilletImageDistributor {
public:
    enum Role : int {
        kBackground = 0,
        kOctaveUp = 1,
        kOctaveDown = 2,
        kScaleButton = 3,
        kKeyWhiteOff = 4,
        kKeyWhiteOn = 5,
        kKeyBlackOff = 6,
        kKeyBlackOn = 7,
        kProgramDisplay = 8,
        kProgramInc = 9,
        kProgramDec = 10,
        kCount = 11,
    };

    explicit SVRilletImageDistributor(const fnd::Bundle* bundle = RilletImageLocator::bundle());

    // Null for a role outside the list or an image the bundle does not have.
    std::shared_ptr<ui::Image> image(int role);

    const fnd::Bundle* imageBundle() const { return imageBundle_; }
    const std::vector<std::string>& names() const { return names_; }

private:
    const fnd::Bundle* imageBundle_ = nullptr;
    std::vector<std::string> names_;
    std::vector<std::shared_ptr<ui::Image>> images_; // null while not loaded
};
