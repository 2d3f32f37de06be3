/*
 * Turns stored macro values from 0 to 1 into the texts the panel shows, choosing range or word
 * table by parameter number. Captions exist only for the two effect edit knobs and depend on the
 * value stored for parameter 17, so that value must be set before they are asked for.
 */
#include "JaspinTooltipProvider.h"

#include "effects/EffectCaptions.h"
#include "plugin/CParameter.h"
#include "plugin/TooltipTexts.h"

namespace {
using namespace velmar::sorvik::tooltip;
const char* const kArpModes[] = {"Down", "Up", "Up/Down"};
const char* const kArpRanges[] = {"1 Oct", "2 Octs", "Full"};
const char* const kArpSpeeds[] = {"1/2", "3/8", "1/3", "1/4", "3/16", "1/6", "1/8", "1/12", "1/16", "1/32"};
const char* const kEffects[] = {"Off",     "EQ",       "Compressor",  "Decimator", "Ring Mod",    "Cho/Flg",
                                "Ensemble", "Phaser",  "Short Delay", "BPM Delay", "Hall Reverb", "Gate Reverb"};
// Effect ids of the twelve effect-type steps, in the order of the texts above.
constexpr unsigned long kEffectIds[12] = {0, 3, 7, 10, 11, 13, 14, 15, 21, 22, 24, 25};
} // namespace

std::string JaspinTooltipProvider::getTooltip(unsigned long index)
{
    const float v = getParameter(index);
    switch (index) {
    case 0: return integerText(-63, 63, v);
    case 2: return floatText(0, 10, 100, v);
    case 4: return floatText(-5, 5, 100, v);
    case 11: return binaryText("Env", "Gate", v);
    case 13:
    case 21: return offOnText(v);
    case 14: return tableText(kArpModes, v);
    case 15: return tableText(kArpRanges, v);
    case 16: return tableText(kArpSpeeds, v);
    case 17: return tableText(kEffects, v);
    case 20: return floatText(-2, 2, 100, v);
    default: return integerText(0, 127, v);
    }
}

std::string JaspinTooltipProvider::getCaption(unsigned long index)
{
    if (index != 18 && index != 19)
        return {};
    // A value of 7/11 gives step 7, "Phaser", whose id is 15. The clamp keeps the index inside the
    // table. The 12 and 11 here must change along with kEffects and kEffectIds.
    const int k = CParameter::QuantizeToInt(getParameter(17), 12, 0);
    return effectEditCaption(kEffectIds[k < 0 ? 0 : (k > 11 ? 11 : k)], index == 18 ? 0 : 1);
}
