#pragma once

// The Yorvin panel's recurring pictures by role, each loaded from the instrument's image
// bundle the first time it is asked for and kept. A missing picture is asked for again
// next time.

#include <memory>
#include <string>
#include <vector>

#include "foundation/Bundle.h"
#include "ui/Image.h"

// Finds the bundle that holds the Yorvin artwork: the extension's own bundle, whose
// resources the build fills with the placeholder images.
class YorvinImageLocator {
public:
    static const fnd::Bundle* bundle() { return &fnd::Bundle::main(); }
};

class SVYorvinImageDistributor {
public:
    enum Role : int {
        kBackground = 0,
        kOctaveUp = 1,
        kOctaveDown = 2,
        kScaleButton = 3,
        kKeyWhite = 4,
        kKeyWhiteOn = 5,
        kKeyBlack = 6,
        kKeyBlackOn = 7,
        kProgramLCD = 8,
        kProgramInc = 9,
        kProgramDec = 10,
        kCount = 11,
    };

    explicit SVYorvinImageDistributor(const fnd::Bundle* bundle = YorvinImageLocator::bundle());

    // Null for a role outside the list or a picture the bundle does not have.
    std::shared_ptr<ui::Image> image(int role);

    const fnd::Bundle* imageBundle() const { return imageBundle_; }
    const std::vector<std::string>& names() const { return names_; }
    const std::vector<std::shared_ptr<ui::Image>>& images() const { return images_; }

private:
    const fnd::Bundle* imageBundle_ = nullptr;
    std::vector<std::string> names_;
    std::vector<std::shared_ptr<ui::Image>> images_; // null while not loaded
};
