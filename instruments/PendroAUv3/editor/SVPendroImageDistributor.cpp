/*
 * Hands the base class the names of the panel's images, listed by role.
 */
#include "SVPendroImageDistributor.h"

namespace {

// An entry's position is its Role value, so entry 12, Pendro_Knob, belongs to kKnob. Reorder both
// together.
const char* const kImageNames[SVPendroImageDistributor::kCount] = {
    "Pendro_background",
    "Pendro_Layer_Controllers",
    "Pendro_Octave_Up",
    "Pendro_Octave_Down",
    "Pendro_Scale_Button",
    "Pendro_Program_Button",
    "Pendro_Program_Inc_Button",
    "Pendro_Program_Dec_Button",
    "Pendro_Key7_White_Off",
    "Pendro_Key7_White_On",
    "Pendro_Key7_Black_Off",
    "Pendro_Key7_Black_On",
    "Pendro_Knob",
    "Pendro_Knob_Medium",
    "Pendro_Knob_Small",
    "Pendro_Knob_Twist",
};

} // namespace

SVPendroImageDistributor::SVPendroImageDistributor(const fnd::Bundle* bundle)
    : SVImageDistributor(bundle, {std::begin(kImageNames), std::end(kImageNames)}) {}
