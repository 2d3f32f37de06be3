#include "SVWenloImageDistributor.h"

namespace {

// The picture names in index order; the buttons share one picture.
const char* const kImageNames[SVWenloImageDistributor::kCount] = {
    "Wenlo_background",    "Wenlo_Button",       "Wenlo_Button",        "Wenlo_Button",
    "Wenlo_Key_White_Off", "Wenlo_Key_White_On", "Wenlo_Key_Black_Off", "Wenlo_Key_Black_On",
    "Wenlo_ProgramButton", "Wenlo_Button",       "Wenlo_Button",        "Wenlo_Led_Off",
    "Wenlo_Led_On",        "Wenlo_Button",
};

} // namespace

SVWenloImageDistributor::SVWenloImageDistributor(const fnd::Bundle* bundle)
    : imageBundle_(bundle), names_(std::begin(kImageNames), std::end(kImageNames)), images_(kCount) {}

std::shared_ptr<ui::Image> SVWenloImageDistributor::image(int index) {
    if (index < 0 || size_t(index) >= names_.size())
        return nullptr;
    auto& slot = images_[size_t(index)];
    if (!slot)
        slot = ui::Image::imageNamed(names_[size_t(index)], imageBundle_);
    return slot;
}
