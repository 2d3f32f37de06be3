/*
 * Turns a parameter's current value into tooltip text, with the index choosing the form: a table
 * name, off or on, a scaled number or an integer.
 */
#include "BrenikTooltipProvider.h"

#include "plugin/TooltipTexts.h"

using namespace velmar::sorvik::tooltip;

namespace {

const char* const kVariations[] = {"VAR 1", "VAR 2", "VAR 2", "VAR 2"};
// A name's position is its value, so the order must follow the parameter's steps.
const char* const kAmpTypes[] = {"BYPASS",   "QEL TM14", "QEL TM14TB", "QEL TM14 TWIN", "QEL TM28", "QEL TM28TB",
                                 "SABLEN",   "KESTRUM",  "DORVATH",    "PALLEX",        "CASPEL",   "ONYRA",
                                 "FELWIN",   "MERROW",   "LUMIRA",     "BRANDEL",       "RUNDEL",   "GORVANE",
                                 "CRESTAL",  "SKARN",    "TREVAX"};

} // namespace

std::string BrenikTooltipProvider::getTooltip(unsigned long index) {
    const float v = getParameter(index);
    switch (index) {
    // The rhythm pattern, start, loop and step ratio controls give no text.
    case 0:
    case 15:
    case 16:
    case 17:
    case 18:
        return {};
    case 1:
        return tableText(kVariations, v);
    case 3:
    case 14:
    case 22:
        return offOnText(v);
    case 5:
        return tableText(kAmpTypes, v);
    case 20:
        return floatText(-1, 1, 100, v);
    case 21:
        return floatText(0, 1, 100, v);
    // Indexes not listed above read as integers from 0 to 127.
    default:
        return integerText(0, 127, v);
    }
}
