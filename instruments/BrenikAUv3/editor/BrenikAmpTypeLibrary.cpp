/*
 * Hands the base library a fixed list of 21 names; its length must stay equal to kNumAmpTypes in
 * the header.
 */
#include "BrenikAmpTypeLibrary.h"

namespace velmar::brenik {

BrenikAmpTypeLibrary::BrenikAmpTypeLibrary()
    : CommonFxLibrary({"BYPASS", "TM14", "TM14TB", "TM14TW", "TM28", "TM28TB", "UK BLUE", "KESTRUM", "DORVATH",
                       "PALLEX", "UK MDN", "BL 2X12", "TW 1X12", "TW 4X10", "BTQ CL", "BTQ OD", "US MDN", "US HI",
                       "UK MDN2", "BTQ MTL", "MOD OD"}) {}

} // namespace velmar::brenik
