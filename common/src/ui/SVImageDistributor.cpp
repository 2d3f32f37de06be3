/*
 * Looks pictures up by position in a fixed list of names and loads each one lazily into a slot of
 * the same index.
 */
#include "ui/SVImageDistributor.h"

#include <utility>

// images_ is sized from names_, which must therefore be declared, and so initialised, before it.
SVImageDistributor::SVImageDistributor(const fnd::Bundle* bundle, std::vector<std::string> names)
    : imageBundle_(bundle), names_(std::move(names)), images_(names_.size()) {}

std::shared_ptr<ui::Image> SVImageDistributor::image(int index) {
    if (index < 0 || size_t(index) >= names_.size())
        return nullptr;
    auto& slot = images_[size_t(index)];
    if (!slot)
        slot = ui::Image::imageNamed(names_[size_t(index)], imageBundle_);
    return slot;
}
