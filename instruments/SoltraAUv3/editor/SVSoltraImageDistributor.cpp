#include "SVSoltraImageDistributor.h"

namespace {

const char* const kImageNames[SVSoltraImageDistributor::kCount] = {
    "Soltra_background",    "Soltra_OctUp_Off",    "Soltra_OctUp_On",       "Soltra_OctDown_Off",
    "Soltra_OctDown_On",    "Soltra_ScaleButton",  "Soltra_Button_Off",     "Soltra_Button_On",
    "Soltra_LED_Off",       "Soltra_LED_On",       "Soltra_Program_Inc_Button", "Soltra_ProgramDisplay",
    "Soltra_Key_White_Off", "Soltra_Key_White_On", "Soltra_Key_Black_Off",  "Soltra_Key_Black_On",
    "Soltra_Tab_0",         "Soltra_Tab_1",
};

} // namespace

SVSoltraImageDistributor::SVSoltraImageDistributor(const fnd::Bundle* bundle)
    : imageBundle_(bundle), names_(std::begin(kImageNames), std::end(kImageNames)), images_(kCount) {}

std::shared_ptr<ui::Image> SVSoltraImageDistributor::image(int index) {
    if (index < 0 || size_t(index) >= names_.size())
        return nullptr;
    auto& slot = images_[size_t(index)];
    if (!slot)
        slot = ui::Image::imageNamed(names_[size_t(index)], imageBundle_);
    return slot;
}
