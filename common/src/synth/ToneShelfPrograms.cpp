/*
 * Answers whether controller 74 counts as heard in a program. The tone slot's type decides, except
 * for the two-band EQ, where the displayed Multisound text is looked up in belowShelf. A value
 * that can't be read answers true.
 */
#include "synth/ToneShelfPrograms.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "plugin/PluginMacroControllable.h"

namespace velmar::sorvik::plugin::synth {

namespace {

constexpr const char* kMultisoundRow = "Multisound";

} // namespace

bool toneShelfProgramBrightens(const pelk::MacroControllerBase& controller, pelk::MacroProgramIndex index,
                               const std::set<std::string>& belowShelf) {
    const std::optional<float> type = controller.getProgramEngineValue(index, kToneSlotTypeRow);
    if (!type)
        return true;
    // Turns the normalised value back into a type index; rounding absorbs float error that
    // truncation would turn into the type below.
    const long slot = std::lround(double(*type) * (kToneSlotTypes - 1));
    if (slot < kToneSlotTwoBandEq || slot > kToneSlotLastFilter)
        return false;
    if (slot != kToneSlotTwoBandEq)
        return true;
    for (unsigned long c = 0; c < controller.numParameters(); ++c) {
        const pelk::MacroParameterControl* control = controller.getControl(c);
        if (std::strcmp(control->getParameterDescription()->name, kMultisoundRow) != 0)
            continue;
        const std::optional<float> value = controller.getProgramParameter(index, c);
        return !value || !belowShelf.contains(control->getParameterDisplay(*value));
    }
    return true;
}

std::function<bool(pelk::ExtensionDescriptor::Processor&, pelk::MacroProgramIndex, int)>
toneShelfProgramHears(std::set<std::string> belowShelf) {
    // The callback owns its set, so it may outlive the caller's. Other controller numbers pass
    // without a look at the program.
    return [belowShelf = std::move(belowShelf)](pelk::ExtensionDescriptor::Processor& processor,
                                                pelk::MacroProgramIndex program, int controller) {
        return controller != 74 || toneShelfProgramBrightens(*processor.getController(), program, belowShelf);
    };
}

} // namespace velmar::sorvik::plugin::synth
