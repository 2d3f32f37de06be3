/*
 * Turns a parameter's current normalised value into the text shown for it, choosing a formatter by
 * index. List rows take their texts and count from the parameter table, but the numeric ranges are
 * written out here, so a range changed in the table must be changed here too.
 */
#include "VosselTooltipProvider.h"

#include <cmath>

#include "VosselParameters.h"
#include "plugin/BinaryParameterFormatter.h"
#include "plugin/CParameter.h"
#include "plugin/FloatParameterFormatter.h"
#include "plugin/IntegerParameterFormatter.h"
#include "plugin/TableParameterFormatter.h"

namespace {

using namespace velmar::sorvik;

std::string choiceText(unsigned long index, float value) {
    const Vossel::ParamInfo& info = Vossel::getParamInfo(unsigned(index));
    // Counts reachable values, not texts: the LFO waveforms run 0 to 3, so four of their five
    // texts are passed on. Lists with two values use the binary formatter.
    const int reached = int(info.maximum - info.minimum) + 1;
    if (reached == 2)
        return BinaryParameterFormatter(info.choices[0], info.choices[1]).FormatValue(value);
    return TableParameterFormatter(info.choices, reached).FormatValue(value);
}

std::string bendText(float value) {
    // Values within 0.001 of the centre point show exactly 0.00, so a small rounding difference
    // cannot appear as a bend.
    if (std::fabs(value - CParameter::RegulateFromInt(64, 128, 0)) <= 0.001f)
        return "0.00";
    FloatParameterFormatter formatter;
    formatter.minNumerator = -1;
    formatter.minDenominator = 1;
    formatter.maxNumerator = 1;
    formatter.maxDenominator = 1;
    formatter.resolutionNumerator = 1;
    formatter.resolutionDenominator = 100;
    return formatter.FormatValue(value);
}

} // namespace

std::string VosselTooltipProvider::getTooltip(unsigned long index) {
    const float value = getParameter(index);
    switch (index) {
    case Vossel::kDetuneType:
    case Vossel::kNoiseMode:
    case Vossel::kLfo1Waveform:
    case Vossel::kLfo2Waveform:
    case Vossel::kPolyMono:
    case Vossel::kModMode:
        return choiceText(index, value);
    case Vossel::kAmpAttack:
    case Vossel::kAmpDecay:
    case Vossel::kAmpRelease:
    case Vossel::kPitchAttack:
    case Vossel::kPitchDecay:
    case Vossel::kPitchRelease:
    case Vossel::kLfo1Rate:
    case Vossel::kLfo1Delay:
    case Vossel::kLfo2Rate:
    case Vossel::kLfo2Delay:
    case Vossel::kPortamentoTime:
    case Vossel::kDelayTime:
    case Vossel::kReverbTime:
        return IntegerParameterFormatter(0, 5000, 1).FormatValue(value);
    case Vossel::kPitchStartLevel:
    case Vossel::kPitchAttackLevel:
    case Vossel::kPitchSustainLevel:
    case Vossel::kPitchReleaseLevel:
    case Vossel::kLfo2Depth:
        return IntegerParameterFormatter(-2400, 2400, 1).FormatValue(value);
    case Vossel::kPitchBendRange:
        return "+" + IntegerParameterFormatter(2, 24, 1).FormatValue(value);
    case Vossel::kDelayCount:
        return IntegerParameterFormatter(0, 8, 1).FormatValue(value);
    case Vossel::kPitchBend:
        return bendText(value);
    default:
        // The table holds wave steps as 0 to 255, but the text shows sixteen levels, as the preset
        // waveforms do: level 15 stands for 15 x 17 = 255.
        if (index >= Vossel::kWaveAmp1 && index <= Vossel::kWaveAmp32)
            return IntegerParameterFormatter(0, 15, 1).FormatValue(value);
        // The gains that run 0 to 100 and the mod wheel end up here as percentages.
        return IntegerParameterFormatter(0, 100, 1).FormatValue(value) + "%";
    }
}
