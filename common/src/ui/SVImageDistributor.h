#pragma once

// A panel's recurring pictures by index: each is loaded from the instrument's image bundle
// the first time it is asked for and kept; a missing picture is asked for again next time.
// The instruments' distributors name their pictures (in index order) and their indices.

#include <memory>
#include <string>
#include <vector>

#include "foundation/Bundle.h"
#include "ui/Image.h"

// Finds the bundle that holds an instrument's artwork: the extension's own bundle, whose
// resources the build fills with the placeholder images. Each instrument names it as its
// image locator.
class SVExtensionImageLocator {
public:
    static const fnd::Bundle* bundle() { return &fnd::Bundle::main(); }
};

class SVImageDistributor {
public:
    SVImageDistributor(const fnd::Bundle* bundle, std::vector<std::string> names);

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
