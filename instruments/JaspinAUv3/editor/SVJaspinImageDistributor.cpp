/*
 * Hands the base distributor the panel's picture names in a table whose positions are the Role
 * values.
 */
#include "SVJaspinImageDistributor.h"

namespace {

// The bound is fixed at kCount, so one name too few still compiles and leaves a null last entry.
const char* const kImageNames[SVJaspinImageDistributor::kCount] = {
    "Jaspin_OctUpButton",      "Jaspin_OctDownButton",  "Jaspin_LED_Off",       "Jaspin_LED_On",
    "Jaspin_Switch_Up",        "Jaspin_Switch_Center",  "Jaspin_Switch_Down",   "Jaspin_RoundButton",
    "Jaspin_RoundButtonLarge", "Jaspin_ProgramDisplay", "Jaspin_Key_White_Off", "Jaspin_Key_White_On",
    "Jaspin_Key_Black_Off",    "Jaspin_Key_Black_On",   "Jaspin_RoundButtonDec", "Jaspin_RoundButtonInc",
};

} // namespace

SVJaspinImageDistributor::SVJaspinImageDistributor(const fnd::Bundle* bundle)
    : SVImageDistributor(bundle, {std::begin(kImageNames), std::end(kImageNames)}) {}
