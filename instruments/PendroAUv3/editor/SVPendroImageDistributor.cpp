#include "SVPendroImageDistributor.h"

namespace {

const char* const kImageNames[SVPendroImageDistributor::kCount] = {
    "Pendro_background",
    "Pendro_Layer_Controllers",
    "Pendro_Octave_Up",
    "Pendro_Octave_Down",
    "Pendro_Scale_Button",
    "Pendro_Program_Button",
    "Pendro_Program_Inc_Button",
    "Pendro_Program_Dec_Button",
    "Pendro_Key7_White_Off",
    "Pendro_Key7_White_On",
    "Pendro_Key7_Black_Off",
    "Pendro_Key7_Black_On",
    "Pendro_Knob",
    "Pendro_Knob_Medium",
    "Pendro_Knob_Small",
    "Pendro_Knob_Twist",
};

} // namespace

SVPendroImageDistributor::SVPendroImageDistributor(const fnd::Bundle* bundle)
    : imageBundle_(bundle), names_(std::begin(kImageNames), std::end(kImageNames)), images_(kCount) {}

std::shared_ptr<ui::Image> SVPendroImageDistributor::image(int role) {
    if (role < 0 || size_t(role) >= names_.size())
        return nullptr;
    auto& slot = images_[size_t(role)];
    if (!slot)
        slot = ui::Image::imageNamed(names_[size_t(role)], imageBundle_);
    return slot;
}
