/*
 * Names the panel's recurring pictures in one table and hands it, with the extension's bundle, to
 * the base class for loading.
 */
#include "SVVosselImageDistributor.h"

namespace {
// Position is the link to Index: entry 4 is what kKeyWhiteOff fetches, so a picture must be
// inserted at the same place in both.
const char* const kImageNames[SVVosselImageDistributor::kCount] = {
    "Vossel_background",          "Vossel_Button_Octave_Up_Off", "Vossel_Button_Octave_Down_Off",
    "Vossel_Button_Scale_Off",    "Vossel_Key_White_Off",        "Vossel_Key_White_On",
    "Vossel_Key_Black_Off",       "Vossel_Key_Black_On",         "Vossel_Program_Screen_Glare",
    "Vossel_Button_Next_Off",     "Vossel_Button_Next_On",       "Vossel_Button_Previous_Off",
    "Vossel_Button_Previous_On",  "Vossel_Screen_Frame",         "Vossel_Button_Page_On",
    "Vossel_Button_Page_Off",     "Vossel_Knob_Master",          "Vossel_Knob_Value",
};
} // namespace

SVVosselImageDistributor::SVVosselImageDistributor()
    : SVImageDistributor(VosselImageLocator::bundle(), {std::begin(kImageNames), std::end(kImageNames)}) {}
