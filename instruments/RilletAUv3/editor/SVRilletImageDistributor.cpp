/*
 * Supplies the list of panel picture names to the shared image distributor, which is then asked
 * for pictures by Role.
 */
#include "SVRilletImageDistributor.h"

namespace {

// Ordered by Role. A missing entry still compiles and leaves a null pointer at the end.
const char* const kImageNames[SVRilletImageDistributor::kCount] = {
    "Rillet_background",     "Rillet_Octave_Up",     "Rillet_Octave_Down",    "Rillet_Scale_Button",
    "Rillet_Key7_White_Off", "Rillet_Key7_White_On", "Rillet_Key7_Black_Off", "Rillet_Key7_Black_On",
    "Rillet_ProgramDisplay", "Rillet_Program_Inc",   "Rillet_Program_Dec",
};

} // namespace

SVRilletImageDistributor::SVRilletImageDistributor(const fnd::Bundle* bundle)
    : SVImageDistributor(bundle, {std::begin(kImageNames), std::end(kImageNames)}) {}
