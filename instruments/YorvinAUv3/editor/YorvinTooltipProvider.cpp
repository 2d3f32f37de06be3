/*
 * Turns parameter values into tooltip texts: the index selects a name table, a number range or an
 * on/off text, and the value selects the text within it. The edit captions also depend on
 * parameter 11, which has to be current when they are asked for.
 */
#include "YorvinTooltipProvider.h"

#include "effects/EffectCaptions.h"
#include "plugin/CParameter.h"
#include "plugin/TooltipTexts.h"

namespace {

using namespace velmar::sorvik::tooltip;

const char* const kWaves[] = {"Triangle", "Pulse 50%", "Pulse 25%", "Pulse 12.5%", "Noise"};
// Listed in the order of the effect-type steps, like kEffectIds, so the two must change together.
const char* const kEffects[] = {"Off",     "EQ",   "Comp",        "LoFi",      "Ring",        "Cho/Flg",
                                "Ensemble", "Pump", "Short Delay", "BPM Delay", "Hall Reverb", "Gate Reverb"};

} // namespace

std::string YorvinTooltipProvider::getTooltip(unsigned long index)
{
    const float x = getParameter(index);
    switch (index) {
    case 0: return tableText(kWaves, x);
    case 1: return integerText(-2, 2, x);
    case 2:
    case 4:
    case 16: return offOnText(x);
    case 3: return floatText(-10, 10, 50, x);
    case 5: return "Type " + integerText(1, 7, x);
    case 6: return floatText(0, 10, 100, x);
    case 11: return tableText(kEffects, x);
    case 15: return floatText(-2, 2, 100, x);
    default: return integerText(0, 127, x);
    }
}

std::string YorvinTooltipProvider::getCaption(unsigned long index)
{
    if (index != 12 && index != 13)
        return {};
    const int step = CParameter::QuantizeToInt(getParameter(11), 12, 0);
    // Held within 0 to 11, the table's range: a step of 12 would still give the last id, 25.
    const unsigned long id = kEffectIds[step < 0 ? 0 : (step > 11 ? 11 : step)];
    return effectEditCaption(id, index == 12 ? 0 : 1);
}
