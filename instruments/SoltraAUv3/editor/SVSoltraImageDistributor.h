#pragma once

// The Soltra panel's recurring pictures by index, each loaded from the instrument's image
// bundle the first time it is asked for and kept. A missing picture is asked for again
// next time.

#include <memory>
#include <string>
#include <vector>

#include "foundation/Bundle.h"
#include "ui/Image.h"

// Finds the bundle that holds the Soltra artwork: the extension's own bundle, whose
// resources the build fills with the placeholder images.
class SoltraImageLocator {
public:
    static const fnd::Bundle* bundle() { return &fnd::Bundle::main(); }
};

class SVSoltraImageDistributor {
public:
    enum Picture : int {
        kBackground = 0,
        kOctUpOff = 1,
        kOctUpOn = 2,
        kOctDownOff = 3,
        kOctDownOn = 4,
        kScaleButton = 5,
        kButtonOff = 6,
        kButtonOn = 7,
        kLedOff = 8,
        kLedOn = 9,
        kProgramButton = 10,
        kProgramDisplay = 11,
        kKeyWhiteOff = 12,
        kKeyWhiteOn = 13,
        kKeyBlackOff = 14,
        kKeyBlackOn = 15,
        kTab0 = 16,
        kTab1 = 17,
        kCount = 18,
    };

    explicit SVSoltraImageDistributor(const fnd::Bundle* bundle = SoltraImageLocator::bundle());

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
