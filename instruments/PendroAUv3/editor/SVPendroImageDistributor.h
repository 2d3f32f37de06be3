#pragma once

// The Pendro panel's recurring images by role, each loaded from the instrument's image
// bundle the first time it is asked for and kept. A missing image is asked for again
// next time.

#include <memory>
#include <string>
#include <vector>

#include "foundation/Bundle.h"
#include "ui/Image.h"

// Finds the bundle that holds the Pendro artwork: the extension's own bundle, whose
// resources the build fills with the placeholder images.
class PendroImageLocator {
public:
    static const fnd::Bundle* bundle() { return &fnd::Bundle::main(); }
};

class SVPendroImageDistributor {
public:
    enum Role : int {
        kBackground = 0,
        kLayerControllers = 1,
        kOctaveUp = 2,
        kOctaveDown = 3,
        kScaleButton = 4,
        kProgramButton = 5,
        kProgramInc = 6,
        kProgramDec = 7,
        kKeyWhiteOff = 8,
        kKeyWhiteOn = 9,
        kKeyBlackOff = 10,
        kKeyBlackOn = 11,
        kKnob = 12,
        kKnobMedium = 13,
        kKnobSmall = 14,
        kKnobTwist = 15,
        kCount = 16,
    };

    explicit SVPendroImageDistributor(const fnd::Bundle* bundle = PendroImageLocator::bundle());

    // Null for a role outside the list or an image the bundle does not have.
    std::shared_ptr<ui::Image> image(int role);

    const fnd::Bundle* imageBundle() const { return imageBundle_; }
    const std::vector<std::string>& names() const { return names_; }

private:
    const fnd::Bundle* imageBundle_ = nullptr;
    std::vector<std::string> names_;
    std::vector<std::shared_ptr<ui::Image>> images_; // null while not loaded
};
