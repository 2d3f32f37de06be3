/*
 * Maps between the value a macro parameter holds and a row of the pattern list, in both
 * directions. Reading quantises the parameter over the engine's step count and asks the list for
 * the row; a button press takes the row's sample number and writes it back over the same step
 * count. Both directions go through patternSteps_(), so they stay in agreement.
 */
#include "BrenikRhythmTableViewController.h"

#include <algorithm>

#include "plugin/CParameter.h"

namespace {

std::shared_ptr<velmar::brenik::BrenikEditorEngine> engineOf(SorvikAUv3DSPKernel::Processor* processor) {
    return processor ? velmar::brenik::brenikEditorEngine(processor->getGenerator()) : nullptr;
}

} // namespace

int BrenikRhythmTableViewController::patternSteps_(int index) const {
    const auto engine = engineOf(getProcessor());
    velmar::pelk::ParameterDescription description;
    if (!engine || !engine->getParameterDescription(index, &description))
        return 0;
    // The maximum is the highest pattern number, counted from zero, so a maximum of 31 gives 32
    // steps; a negative result becomes 0, which callers treat as no patterns.
    return std::max(0, int(description.maximum) + 1);
}

std::optional<long> BrenikRhythmTableViewController::selectedSampleIndex(int index) const {
    velmar::pelk::SampleLibrary* list = datasource();
    const int steps = patternSteps_(index);
    if (!list || !getProcessor() || steps <= 0)
        return std::nullopt;
    const int number = CParameter::QuantizeToInt(getMacroParameter(index), steps, 0);
    const long row = list->getIndexForSample(number);
    long rows = 0;
    // A negative category count adds nothing, so it cannot shrink the valid row range.
    for (int category = 0; category < list->numberOfSampleCategories(); ++category)
        rows += std::max(0, list->numberOfSamples(category));
    if (row < 0 || row >= rows)
        return std::nullopt;
    return row;
}

void BrenikRhythmTableViewController::scrollToTargetOscAnimated(bool animated) {
    const long column = targetColumn();
    if (!getProcessor() || !browser() || column < 0 || size_t(column) >= targetIndexes().size())
        return;
    // With no row to show, the old highlight is cleared and the base class is not asked to scroll.
    if (!selectedSampleIndex(targetIndexes()[size_t(column)])) {
        if (const auto selected = browser()->indexPathForSelectedRow())
            browser()->deselectRowAtIndexPath(*selected, animated);
        return;
    }
    AUv3MixBrowserTableViewController::scrollToTargetOscAnimated(animated);
}

void BrenikRhythmTableViewController::mixTableCellPartButtonPushed(long column, long pattern) {
    velmar::pelk::SampleLibrary* list = datasource();
    if (!list || !getProcessor() || column < 0 || size_t(column) >= targetIndexes().size())
        return;
    const int index = targetIndexes()[size_t(column)];
    const int steps = patternSteps_(index);
    if (steps <= 0)
        return;
    // Steps and offset must match those in selectedSampleIndex(), or the pressed row would not be
    // the one lit afterwards.
    setMacroParameter(index, CParameter::RegulateFromInt(list->getSampleNumber(int(pattern)), steps, 0));
}
