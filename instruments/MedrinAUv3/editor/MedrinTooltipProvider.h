#pragma once

// The value texts of the Medrin editor's tooltips and value labels: signed semitone,
// cent and amount ranges, switches, the selector names and the LFO rate, which reads as
// a note division while LFO Sync (as last stored) is on.

#include <string>
#include <vector>

#include "plugin/SorvikTooltipProvider.h"

class MedrinTooltipProvider : public velmar::sorvik::tooltip::SorvikTooltipProvider {
public:
    static constexpr unsigned long kFirstSliceParameter = 68;
    static constexpr unsigned long kLastSliceParameter = 711;
    static constexpr unsigned long kLfoSync = 43;

    std::string getTooltip(unsigned long index) override;

    // The sixteen synced rate names the editor counts for the LFO Rate knob's steps.
    static const std::vector<std::string>& syncedRateNames();
};
