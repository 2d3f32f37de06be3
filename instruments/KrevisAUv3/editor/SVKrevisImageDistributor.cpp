/*
 * Passes the base class the panel's picture names in Role order.
 */
#include "SVKrevisImageDistributor.h"

namespace {

// The position is the Role value, so entry 3 must stay the scale button's picture.
const char* const kImageNames[SVKrevisImageDistributor::kCount] = {
    "Krevis_background",       "Krevis_Arp_Octave_Up_Button_Off", "Krevis_Arp_Octave_Down_Button_Off",
    "Krevis_Scale_Button_Off", "Krevis_Arp_Key_White_Off",        "Krevis_Arp_Key_White_On",
    "Krevis_Arp_Key_Black_Off", "Krevis_Arp_Key_Black_On",
};

} // namespace

SVKrevisImageDistributor::SVKrevisImageDistributor(const fnd::Bundle* bundle)
    : SVImageDistributor(bundle, {std::begin(kImageNames), std::end(kImageNames)}) {}
