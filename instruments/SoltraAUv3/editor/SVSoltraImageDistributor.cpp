/*
 * Supplies the base image distributor with the Soltra picture names in index order.
 */
#include "SVSoltraImageDistributor.h"

namespace {

// The order must follow the Picture enum, as entry 9, "Soltra_LED_On", is kLedOn. A missing name
// would leave a null pointer at the end, since kCount fixes the size.
const char* const kImageNames[SVSoltraImageDistributor::kCount] = {
    "Soltra_background",    "Soltra_OctUp_Off",    "Soltra_OctUp_On",       "Soltra_OctDown_Off",
    "Soltra_OctDown_On",    "Soltra_ScaleButton",  "Soltra_Button_Off",     "Soltra_Button_On",
    "Soltra_LED_Off",       "Soltra_LED_On",       "Soltra_Program_Inc_Button", "Soltra_ProgramDisplay",
    "Soltra_Key_White_Off", "Soltra_Key_White_On", "Soltra_Key_Black_Off",  "Soltra_Key_Black_On",
    "Soltra_Tab_0",         "Soltra_Tab_1",
};

} // namespace

SVSoltraImageDistributor::SVSoltraImageDistributor(const fnd::Bundle* bundle)
    : SVImageDistributor(bundle, {std::begin(kImageNames), std::end(kImageNames)}) {}
