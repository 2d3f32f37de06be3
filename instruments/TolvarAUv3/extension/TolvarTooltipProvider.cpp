/*
 * Turns a parameter's stored value into text, chosen by its index. Below kAll the index modulo
 * kParameters names the pad parameter, so all pads share one switch; from there on the index
 * itself selects the case. Texts come from the pad table's formatters, from the names of effects
 * and types, or from a plain number as the fallback.
 */
#include "TolvarTooltipProvider.h"

#include <cmath>
#include <cstdio>

#include "TolvarAUv3/TolvarLofiTypes.h"
#include "TolvarAUv3/TolvarParameterTable.h"
#include "effects/CommonFxLibrary.h"
#include "plugin/BinaryParameterFormatter.h"
#include "plugin/CParameter.h"
#include "plugin/IntegerParameterFormatter.h"

namespace pad = velmar::tarnvex::pad;
namespace lofi = velmar::sorvik::plugin::tolvar::lofi;

namespace {

// 0 .. 10 with two decimals.
std::string generalNumber(float x) {
    // Rounded once to whole hundredths, so a carry reaches the integer part: 0.9999 gives 1000 and
    // "10.00", 0.25 gives 250 and "2.50".
    const long t = std::lround(10.0 * double(x) * 100.0);
    char text[32];
    std::snprintf(text, sizeof text, "%ld.%02ld", t / 100, std::labs(t % 100));
    return text;
}

std::string tableText(int n, float x) {
    const auto& record = velmar::tarnvex::tolvarParameter(n);
    const float v = record.minimum + (record.maximum - record.minimum) * x;
    // The formatter receives the value in the record's own range, the fallback the normalised one.
    return record.formatter ? record.formatter(v, 0) : generalNumber(x);
}

std::string offOn(float x) { return velmar::sorvik::BinaryParameterFormatter("Off", "On").FormatValue(x); }
std::string midiValue(float x) { return velmar::sorvik::IntegerParameterFormatter(0, 127, 1).FormatValue(x); }

} // namespace

std::string TolvarTooltipProvider::getTooltip(unsigned long index) {
    const float x = getParameter(index);
    if (index < unsigned(pad::kAll)) {
        switch (int(index % pad::kParameters)) {
        case pad::kBpm: return velmar::sorvik::IntegerParameterFormatter(20, 999, 1).FormatValue(x);
        case pad::kBpmSync:
        case pad::kLoopOn:
        case pad::kSnapOn:
        case pad::kDirection:
        case pad::kEffectOn: return offOn(x);
        case pad::kWave:
        case pad::kFade:
        case pad::kLofiOn: return generalNumber(x);
        default: return tableText(int(index % pad::kParameters), x);
        }
    }
    switch (index) {
    case 108: {
        velmar::pelk::CommonFxLibrary effects;
        const int count = effects.numberOfSamples();
        // The quantised value is a position in the list, which is mapped to an id before the name
        // is looked up. An empty list gives an empty text and skips the quantising.
        return count > 0 ? effects.getSampleName(effects.getIndexForSample(CParameter::QuantizeToInt(x, count, 0))) : "";
    }
    case 109:
    case 110:
    case 113: return midiValue(x);
    case 111: return lofi::getEffectName(unsigned(CParameter::QuantizeToInt(x, lofi::kTypes, 0)));
    case 112: return lofi::getRoutingName(CParameter::QuantizeToInt(x, lofi::kRoutings, 0));
    default: return generalNumber(x);
    }
}
