/*
 * Supplies the shared image distributor with the Yorvin picture names.
 */
#include "SVYorvinImageDistributor.h"

namespace {

// The order must follow Role: the keyboard strip's pictures first, then program display, increment
// and decrement.
const char* const kImageNames[SVYorvinImageDistributor::kCount] = {
    "Yorvin_background",     "Yorvin_OctButton_Up",  "Yorvin_OctButton_Down", "Yorvin_ScaleButton",
    "Yorvin_Key7_White_Off", "Yorvin_Key7_White_On", "Yorvin_Key7_Black_Off", "Yorvin_Key7_Black_On",
    "Yorvin_ProgramLCD",     "Yorvin_Program_Inc",   "Yorvin_Program_Dec",
};

} // namespace

SVYorvinImageDistributor::SVYorvinImageDistributor(const fnd::Bundle* bundle)
    : SVImageDistributor(bundle, {std::begin(kImageNames), std::end(kImageNames)}) {}
