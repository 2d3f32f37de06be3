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
    : SVImageDistributor(bundle, {std::begin(kImageNames), std::end(kImageNames)}) {}
