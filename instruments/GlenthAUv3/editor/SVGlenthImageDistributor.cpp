/*
 * Hands the panel's image names to the base class as one list.
 */
#include "SVGlenthImageDistributor.h"

namespace {

// A name's position is its role's number, so entry 6 has to be the background; reorder only
// together with Role. Too few names would leave null entries at the end.
const char* const kImageNames[SVGlenthImageDistributor::kCount] = {
    "Glenth_ChordButton_Off", "Glenth_ChordButton_On", "Glenth_FX1Button_Off", "Glenth_FX1Button_On",
    "Glenth_FX2Button_Off",   "Glenth_FX2Button_On",   "Glenth_background",    "Glenth_Octave_Up",
    "Glenth_Octave_Down",     "Glenth_Scale_Button",   "Glenth_Key_White_Off", "Glenth_Key_White_On",
    "Glenth_Key_Black_Off",   "Glenth_Key_Black_On",
};

} // namespace

SVGlenthImageDistributor::SVGlenthImageDistributor(const fnd::Bundle* bundle)
    : SVImageDistributor(bundle, {std::begin(kImageNames), std::end(kImageNames)}) {}
