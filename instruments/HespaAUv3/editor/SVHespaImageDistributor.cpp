/*
 * Hands the base class the bundle and the list of image names, whose positions are the roles
 * callers ask by.
 */
#include "SVHespaImageDistributor.h"

namespace {

// Entry i must be the image of role i, as with Hespa_Tab_Button at 11 for kTabButton. Insert a
// name and its role at the same place, and raise kCount with them.
const char* const kImageNames[SVHespaImageDistributor::kCount] = {
    "Hespa_Small_Knob",        "Hespa_Large_Knob",           "Hespa_Scale_Knob",
    "Hespa_Toggle_Off",        "Hespa_Toggle_On",            "Hespa_Toggle_BPM_Button_Off",
    "Hespa_Toggle_BPM_Button_On", "Hespa_Toggle_Key_Button_Off", "Hespa_Toggle_Key_Button_On",
    "Hespa_LED_off",           "Hespa_LED_on",               "Hespa_Tab_Button",
    "Hespa_Scale_Button",      "Hespa_Oct_Up",               "Hespa_Oct_Down",
    "Hespa_Program_Inc_Button", "Hespa_Program_Dec_Button",       "Hespa_Program_Display",
    "Hespa_Key_White",         "Hespa_Key_White_On",         "Hespa_Key_Black",
    "Hespa_Key_Black_On",      "Hespa_background",
};

} // namespace

SVHespaImageDistributor::SVHespaImageDistributor(const fnd::Bundle* bundle)
    : SVImageDistributor(bundle, {std::begin(kImageNames), std::end(kImageNames)}) {}
