#pragma once

// The Glenth panel's recurring images by role, each loaded from the instrument's image
// bundle the first time it is asked for and kept. A missing image is asked for again
// next time.

#include <memory>
#include <string>
#include <vector>

#include "foundation/Bundle.h"
#include "ui/Image.h"

// Finds the bundle that holds the Glenth artwork: the extension's own bundle, whose
// resources the build fills with the placeholder images.
class GlenthImageLocator {
public:
    static const fnd::Bundle* bundle() { return &fnd::Bundle::main(); }
};

class SVGlenthImageDistributor {
public:
    enum Role : int {
        kChordButtonOff = 0,
        kChordButtonOn = 1,
        kFx1ButtonOff = 2,
        kFx1ButtonOn = 3,
        kFx2ButtonOff = 4,
        kFx2ButtonOn = 5,
        kBackground = 6,
        kOctaveUp = 7,
        kOctaveDown = 8,
        kScaleButton = 9,
        kKeyWhiteOff = 10,
        kKeyWhiteOn = 11,
        kKeyBlackOff = 12,
        kKeyBlackOn = 13,
        kCount = 14,
    };

    explicit SVGlenthImageDistributor(const fnd::Bundle* bundle = GlenthImageLocator::bundle());

    // Null for a role outside the list or an image the bundle does not have.
    std::shared_ptr<ui::Image> image(int role);

    const fnd::Bundle* imageBundle() const { return imageBundle_; }
    const std::vector<std::string>& names() const { return names_; }

private:
    const fnd::Bundle* imageBundle_ = nullptr;
    std::vector<std::string> names_;
    std::vector<std::shared_ptr<ui::Image>> images_; // null while not loaded
};
