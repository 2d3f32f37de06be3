/*
 * Gives the base distributor the Brenik page's picture names, ordered by role index.
 */
#include "SVBrenikImageDistributor.h"

namespace {

// Order must follow Role: entry 10 belongs to kProgramIncOn. With too few names the last entries
// would be null pointers.
const char* const kImageNames[SVBrenikImageDistributor::kCount] = {
    "Brenik_background",     "Brenik_Oct_Up_Sw_0",    "Brenik_Oct_Up_Sw_1",     "Brenik_Oct_Down_Sw_0",
    "Brenik_Oct_Down_Sw_1",  "Brenik_Key_White_Off",  "Brenik_Key_White_On",    "Brenik_Key_Black_Off",
    "Brenik_Key_Black_On",   "Brenik_ProgramButton",  "Brenik_Program_Inc_On",  "Brenik_Program_Inc_Off",
    "Brenik_Program_Dec_On", "Brenik_Program_Dec_Off",
};

} // namespace

SVBrenikImageDistributor::SVBrenikImageDistributor(const fnd::Bundle* bundle)
    : SVImageDistributor(bundle, {std::begin(kImageNames), std::end(kImageNames)}) {}
