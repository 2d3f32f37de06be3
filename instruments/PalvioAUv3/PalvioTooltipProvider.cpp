/*
 * Turns a macro parameter's stored value into the text the editor shows for it. getTooltip picks a
 * rule by parameter index and hands the value to a small helper that wraps a table, integer, float
 * or off/on formatter, while getCaption looks up what an effect edit knob is called. Some answers
 * depend on a second parameter, which is read through getParameter at the moment of the call, so a
 * text can change although its own parameter did not move.
 */
#include "PalvioAUv3/PalvioTooltipProvider.h"

#include "PalvioAUv3/PalvioModMatrix.h"
#include "effects/SXCadrixFxLibrary.h"
#include "plugin/BinaryParameterFormatter.h"
#include "plugin/CParameter.h"
#include "plugin/FloatParameterFormatter.h"
#include "plugin/IntegerParameterFormatter.h"
#include "plugin/TableParameterFormatter.h"

namespace {

using velmar::pelk::PalvioModMatrix;
using velmar::sorvik::BinaryParameterFormatter;
using velmar::sorvik::FloatParameterFormatter;
using velmar::sorvik::IntegerParameterFormatter;
using velmar::sorvik::TableParameterFormatter;

// Macro parameter indexes the texts depend on.
constexpr unsigned long kFx1Type = 44;
constexpr unsigned long kFx1Edit1 = 45;
constexpr unsigned long kFx1Edit2 = 46;
constexpr unsigned long kFx2Type = 47;
constexpr unsigned long kFx2Edit1 = 48;
constexpr unsigned long kFx2Edit2 = 49;
constexpr unsigned long kLfo1Speed = 25;
constexpr unsigned long kLfo1Sync = 27;
constexpr unsigned long kLfo2Speed = 29;
constexpr unsigned long kLfo2Sync = 31;
// The last parameter the editor panel binds; macro parameters after it show their own display text.
constexpr unsigned long kLastPanelParameter = 51;

// Steps of the selector parameters that offer more choices than the panel's buttons.
constexpr int kVoiceModeSteps = 5;
constexpr int kFilterTypeSteps = 6;
constexpr int kLfoWaveSteps = 5;

// In these tables both position and length matter: the length is passed on as the number of
// choices, so adding, removing or reordering an entry changes which text a value gets.
const char* const kOscWaves[] = {"Triangle", "Saw", "Square", "Pulse 1", "Pulse 2"};
const char* const kVoiceModes[] = {"Mono 1", "Mono 2", "Poly"};
const char* const kFilterTypes[] = {"LPF24", "LPF12", "BPF", "HPF"};
const char* const kLfoWaves[] = {"Triangle", "Saw", "Square", "Sample&Hold"};
const char* const kSyncedSpeeds[] = {"8/1", "4/1",  "2/1", "1/1",  "1/2",  "1/3",  "1/4",
                                     "1/6", "3/16", "1/8", "1/12", "1/16", "1/24", "1/32"};

template <size_t N> std::string tableText(const char* const (&texts)[N], float value) {
    return TableParameterFormatter(texts, int(N)).FormatValue(value);
}

// A panel selector whose parameter has more steps than the panel has buttons: the
// buttons' own values show the panel's texts; the choices between them (reachable from
// the host) answer empty, so their own display text shows.
template <size_t N> std::string panelChoiceText(const char* const (&texts)[N], int steps, float value) {
    const int step = CParameter::QuantizeToInt(value, steps, 0);
    const int button = CParameter::QuantizeToInt(value, int(N), 0);
    // The buttons' values are spread evenly over 0 to 1: three texts give 0, 0.5 and 1, four give
    // 0, 1/3, 2/3 and 1. A table needs at least two texts, since N - 1 is the divisor.
    const float buttonValue = float(button) / float(N - 1);
    // Steps are compared instead of floats, so a value that differs slightly from the button's own
    // still gets the button's text as long as both fall in the same step.
    if (CParameter::QuantizeToInt(buttonValue, steps, 0) != step)
        return {};
    return tableText(texts, value);
}

std::string integerText(int min, int max, float value) {
    return IntegerParameterFormatter(min, max, 1).FormatValue(value);
}

std::string floatText(int min, int max, int divisor, float value) {
    FloatParameterFormatter f;
    f.minNumerator = min;
    f.maxNumerator = max;
    f.resolutionDenominator = divisor;
    return f.FormatValue(value);
}

std::string offOnText(float value) {
    return BinaryParameterFormatter("Off", "On").FormatValue(value);
}

// The matrix rows show the short names of the editor's pickers, so a row's tooltip and
// its button title agree.
std::string matrixText(PalvioModMatrix::SourceOrDest which, float value) {
    // Both lists are built on the first call, whichever one is asked for, and are then shared by
    // every provider for the rest of the program.
    static PalvioModMatrix sources(PalvioModMatrix::kSource);
    static PalvioModMatrix destinations(PalvioModMatrix::kDest);
    PalvioModMatrix& list = which == PalvioModMatrix::kSource ? sources : destinations;
    // The list supplies its own size, and the step is a sample number that must be translated to a
    // list index before the name is looked up.
    const int step = CParameter::QuantizeToInt(value, list.numberOfSamples(), 0);
    return list.getShortSampleName(list.getIndexForSample(step));
}

} // namespace

std::string PalvioTooltipProvider::getCaption(unsigned long index) {
    if (index != kFx1Edit1 && index != kFx1Edit2 && index != kFx2Edit1 && index != kFx2Edit2)
        return {};
    // Relies on the check above and on the index order: 45 and 46 lie below kFx2Type and use type
    // 44, while 48 and 49 lie above it and use type 47.
    const unsigned long typeIndex = index < kFx2Type ? kFx1Type : kFx2Type;
    const int type = CParameter::Quantize(getParameter(typeIndex), SXCadrixFxLibrary::numEffects(), 0);
    const unsigned long which = (index == kFx1Edit1 || index == kFx2Edit1) ? 0 : 1;
    std::string caption = SXCadrixFxLibrary::getEffectParameterName(unsigned(type), which);
    return caption.empty() ? "----" : caption;
}

std::string PalvioTooltipProvider::getTooltip(unsigned long index) {
    if (index > kLastPanelParameter)
        return {};
    const float value = getParameter(index);
    switch (index) {
    // Indexes 0 to 3 and 4 to 7 follow the same rules in pairs; 2 and 6 have no case and take the
    // default.
    case 0:
    case 4:
        return tableText(kOscWaves, value);
    case 1:
    case 5:
        return integerText(-24, 24, value);
    case 3:
    case 7:
        return integerText(0, 200, value);
    case 11:
        return panelChoiceText(kVoiceModes, kVoiceModeSteps, value);
    case 12:
        return panelChoiceText(kFilterTypes, kFilterTypeSteps, value);
    case 13:
        return floatText(0, 10, 100, value);
    case 15:
        // Shown with two decimals though it moves in tenths.
        return floatText(-10, 10, 10, value) + "0";
    case 24:
    case 28:
        return panelChoiceText(kLfoWaves, kLfoWaveSteps, value);
    case kLfo1Speed:
    case kLfo2Speed:
        // With sync on, the same speed value selects one of 14 note lengths instead of a number
        // from 0 to 127. A change of parameter 27 or 31 therefore also changes the text of 25 or
        // 29, which has to be asked for again.
        if (CParameter::SwitchOn(getParameter(index == kLfo1Speed ? kLfo1Sync : kLfo2Sync)))
            return tableText(kSyncedSpeeds, value);
        return integerText(0, 127, value);
    case 26:
    case 27:
    case 30:
    case 31:
    case 51:
        return offOnText(value);
    // The matrix takes three indexes per row from 32 to 43: source, destination, then a signed
    // amount. Row two, for example, is 35, 36 and 37.
    case 32:
    case 35:
    case 38:
    case 41:
        return matrixText(PalvioModMatrix::kSource, value);
    case 33:
    case 36:
    case 39:
    case 42:
        return matrixText(PalvioModMatrix::kDest, value);
    case 34:
    case 37:
    case 40:
    case 43:
        return floatText(-10, 10, 50, value);
    case kFx1Type:
    case kFx2Type:
        return SXCadrixFxLibrary::getEffectName(
            unsigned(CParameter::QuantizeToInt(value, SXCadrixFxLibrary::numEffects(), 0)));
    case 50:
        return floatText(-2, 2, 100, value);
    default:
        // Catches every index up to 51 without a case of its own, among them the effect edit
        // knobs, whose caption varies with the effect type while their value stays a plain number.
        return integerText(0, 127, value);
    }
}
