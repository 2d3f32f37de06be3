#pragma once

// The rhythm-pattern list in its popover: the toolkit's mix browser over the processor's
// pattern list, with one column per target macro parameter. The pattern a column's
// parameter holds, and the value a chosen pattern writes, follow the processor's own
// description of the pattern parameter (its maximum plus one steps), which may count more
// patterns than the list shows; a pattern beyond the list lights and selects no row.

#include <optional>

#include "BrenikEditorEngine.h"
#include "ui/AUv3MixBrowserTableViewController.h"

class BrenikRhythmTableViewController : public AUv3MixBrowserTableViewController {
public:
    static constexpr double kWidth = 700, kHeight = 500;
    // Room for a performance's whole name beside its one column.
    static constexpr double kNameWidth = 220;

    cg::Size preferredContentSize() const override { return {kWidth, kHeight}; }
    double titleSectionWidth() const override { return kNameWidth; }

    // The list row of the pattern macro parameter `index` holds (its pending value);
    // nothing without a processor or beyond the list.
    std::optional<long> selectedSampleIndex(int index) const override;
    void scrollToTargetOscAnimated(bool animated) override;
    void mixTableCellPartButtonPushed(long column, long pattern) override;

private:
    // The number of patterns the processor describes for engine parameter `index`; 0 without.
    int patternSteps_(int index) const;
};
