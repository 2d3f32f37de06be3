#include "SVYorvinImageDistributor.h"

namespace {

const char* const kImageNames[SVYorvinImageDistributor::kCount] = {
    "Yorvin_background",     "Yorvin_OctButton_Up",  "Yorvin_OctButton_Down", "Yorvin_ScaleButton",
    "Yorvin_Key7_White_Off", "Yorvin_Key7_White_On", "Yorvin_Key7_Black_Off", "Yorvin_Key7_Black_On",
    "Yorvin_ProgramLCD",     "Yorvin_Program_Inc",   "Yorvin_Program_Dec",
};

} // namespace

SVYorvinImageDistributor::SVYorvinImageDistributor(const fnd::Bundle* bundle)
    : imageBundle_(bundle), names_(std::begin(kImageNames), std::end(kImageNames)), images_(kCount) {}

std::shared_ptr<ui::Image> SVYorvinImageDistributor::image(int role) {
    if (role < 0 || size_t(role) >= names_.size())
        return nullptr;
    auto& slot = images_[size_t(role)];
    if (!slot)
        slot = ui::Image::imageNamed(names_[size_t(role)], imageBundle_);
    return slot;
}
