/*
 * Holds the table that ties each picture index to the name of its artwork and passes it, with the
 * bundle, to the base class, which does the loading.
 */
#include "SVVarnelImageDistributor.h"

namespace {

// The picture names in index order ("Toogle" is the name the artwork carries).
const char* const kImageNames[SVVarnelImageDistributor::kCount] = {
    "Varnel_background",    "Varnel_OctButton_Up", "Varnel_OctButton_Down", "Varnel_ScaleButton",
    "Varnel_Key_White_Off", "Varnel_Key_White_On", "Varnel_Key_Black_Off",  "Varnel_Key_Black_On",
    "Varnel_ProgramButton", "Varnel_Program_Inc",  "Varnel_Program_Dec",    "Varnel_LED_Off",
    "Varnel_LED_On",        "Varnel_Slider_Red",   "Varnel_Slider_Green",   "Varnel_Slider_Yellow",
    "Varnel_Slider_Gray",   "Varnel_Toggle_Off",   "Varnel_Toggle_On",      "Varnel_Toogle_Down",
    "Varnel_Toogle_Up",     "Varnel_Bend_Control", "Varnel_Slider_Tab",
};

} // namespace

// The table order must follow the header's enum: kSliderRed comes right after the thirteen
// keyboard panel pictures, so entry 13 is "Varnel_Slider_Red".
SVVarnelImageDistributor::SVVarnelImageDistributor(const fnd::Bundle* bundle)
    : SVImageDistributor(bundle, {std::begin(kImageNames), std::end(kImageNames)}) {}
