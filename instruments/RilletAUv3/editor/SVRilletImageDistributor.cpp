#include "SVRilletImageDistributor.h"

namespace {

const char* const kImageNames[SVRilletImageDistributor::kCount] = {
    "Rillet_background",     "Rillet_Octave_Up",     "Rillet_Octave_Down",    "Rillet_Scale_Button",
    "Rillet_Key7_White_Off", "Rillet_Key7_White_On", "Rillet_Key7_Black_Off", "Rillet_Key7_Black_On",
    "Rillet_ProgramDisplay", "Rillet_Program_Inc",   "Rillet_Program_Dec",
};

} // namespace

SVRilletImageDistributor::SVRilletImageDistributor(const fnd::Bundle* bundle)
    : imageBundle_(bundle), names_(std::begin(kImageNames), std::end(kImageNames)), images_(kCount) {}

std::shared_ptr<ui::Image> SVRilletImageDistributor::image(int role) {
    if (role < 0 || size_t(role) >= names_.size())
        return nullptr;
    auto& slot = images_[size_t(role)];
    if (!slot)
        slot = ui::Image::imageNamed(names_[size_t(role)], imageBundle_);
    return slot;
}
