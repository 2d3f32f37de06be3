#pragma once

// The Wenlo panel's recurring pictures by index, each loaded from the instrument's image
// bundle the first time it is asked for and kept. A missing picture is asked for again
// next time.

#include <memory>
#include <string>
#include <vector>

#include "foundation/Bundle.h"
#include "ui/Image.h"

// Finds the bundle that holds the Wenlo artwork: the extension's own bundle, whose
// resources the build fills with the placeholder images.
class WenloImageLocator {
public:
    static const fnd::Bundle* bundle() { return &fnd::Bundle::main(); }
};

class SVWenloImageDistributor {
public:
    enum Picture : int {
        kBackground = 0,
        kOctaveUp = 1,
        kOctaveDown = 2,
        kScaleButton = 3,
        kKeyWhite = 4,
        kKeyWhiteOn = 5,
        kKeyBlack = 6,
        kKeyBlackOn = 7,
        kProgramButton = 8,
        kProgramInc = 9,
        kProgramDec = 10,
        kLedOff = 11,
        kLedOn = 12,
        kPageButton = 13,
        kCount = 14,
    };

    explicit SVWenloImageDistributor(const fnd::Bundle* bundle = WenloImageLocator::bundle());

    // Null for an index outside the list or a picture the bundle does not have.
    std::shared_ptr<ui::Image> image(int index);

    const fnd::Bundle* imageBundle() const { return imageBundle_; }
    const std::vector<std::string>& names() const { return names_; }
    const std::vector<std::shared_ptr<ui::Image>>& images() const { return images_; }

private:
    const fnd::Bundle* imageBundle_ = nullptr;
    std::vector<std::string> names_;
    std::vector<std::shared_ptr<ui::Image>> images_; // null while not loaded
};
