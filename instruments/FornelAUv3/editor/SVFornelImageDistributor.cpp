/*
 * Hands the panel's image names, with the bundle that holds them, to SVImageDistributor.
 */
#include "SVFornelImageDistributor.h"

namespace {

// The order must match the Index enum: kLedOn is 20, so "Fornel_LED_On" stands at position 20. A
// list shorter than kCount would still compile, leaving null pointers at its end.
const char* const kImageNames[SVFornelImageDistributor::kCount] = {
    "Fornel_TitleLogo_0",      "Fornel_TitleLogo_1",  "Fornel_TitleLogo_2",   "Fornel_TitleLogo_3",
    "Fornel_TitleLogo_4",      "Fornel_TitleLogo_5",  "Fornel_OrvalleLogo",   "Fornel_Background",
    "Fornel_OctUp_Off",        "Fornel_OctUp_On",     "Fornel_OctDown_Off",   "Fornel_OctDown_On",
    "Fornel_Key_White_Off",    "Fornel_Key_White_On", "Fornel_Key_Black_Off", "Fornel_Key_Black_On",
    "Fornel_ProgramButton",    "Fornel_ProgUp_Off",   "Fornel_ProgDown_Off",  "Fornel_LED_Off",
    "Fornel_LED_On",           "Fornel_Switch_Up",    "Fornel_Switch_Center", "Fornel_Switch_Down",
    "Fornel_RoundButtonLarge",
};

} // namespace

SVFornelImageDistributor::SVFornelImageDistributor()
    : SVImageDistributor(FornelImageLocator::bundle(), {std::begin(kImageNames), std::end(kImageNames)}) {}
