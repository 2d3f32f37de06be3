#pragma once

// The Palvio panel's recurring images by number, each loaded from the instrument's image
// bundle the first time it is asked for and kept. A missing image is asked for again
// next time.

#include <memory>
#include <string>
#include <vector>

#include "foundation/Bundle.h"
#include "ui/Image.h"

// Finds the bundle that holds the Palvio artwork: the extension's own bundle, whose
// resources the build fills with the placeholder images.
class PalvioImageLocator {
public:
    static const fnd::Bundle* bundle() { return &fnd::Bundle::main(); }
};

class ImageDistributor {
public:
    virtual ~ImageDistributor() = default;
    virtual std::shared_ptr<ui::Image> image(int index) = 0;
};

class SVPalvioImageDistributor : public ImageDistributor {
public:
    enum Index : int {
        kKnobLarge = 0,
        kKnobSmall = 1,
        kWheel = 2,
        kSyncButtonOff = 3,
        kSyncButtonOn = 4,
        kSyncButtonPushed = 5,
        kBackground = 6,
        kOctUpButtonOff = 7,
        kOctDownButtonOff = 8,
        kScaleButtonOff = 9,
        kKeyWhiteOff = 10,
        kKeyWhiteOn = 11,
        kKeyBlackOff = 12,
        kKeyBlackOn = 13,
        kProgramDisplay = 14,
        kProgramButtonUpOff = 15,
        kProgramButtonUpOn = 16,
        kProgramButtonDownOff = 17,
        kProgramButtonDownOn = 18,
        kCount = 21,
    };

    SVPalvioImageDistributor();

    // Null for a position outside the list or an image the bundle does not have.
    std::shared_ptr<ui::Image> image(int index) override;

    const fnd::Bundle* imageBundle() const { return imageBundle_; }
    void setImageBundle(const fnd::Bundle* bundle) { imageBundle_ = bundle; }
    const std::vector<std::shared_ptr<ui::Image>>& images() const { return images_; }
    const std::vector<std::string>& names() const { return names_; }

private:
    const fnd::Bundle* imageBundle_ = nullptr;
    std::vector<std::shared_ptr<ui::Image>> images_; // null while not loaded
    std::vector<std::string> names_;
};
