#pragma once

// The Fiskel value texts: one formatter per part slot (region, pitch, envelope times,
// switches, pan, group, note repeat) and for the global effect and arpeggiator settings.

#include <string>

#include "plugin/ParameterFormatter.h"
#include "plugin/SorvikTooltipProvider.h"

namespace velmar::sorvik {

// Attack time of the pad envelope: x^4 x 200 ms.
class FiskelAttackFormatter : public ParameterFormatter {
public:
    std::string FormatValue(float value) const override;
};

// Decay time: x^2 x 1600 ms below the middle, x x 9200 - 4200 ms above (400 ms at 0.5).
class FiskelDecayFormatter : public ParameterFormatter {
public:
    std::string FormatValue(float value) const override;
};

} // namespace velmar::sorvik

class FiskelTooltipProvider : public velmar::sorvik::tooltip::SorvikTooltipProvider {
public:
    // Macro layout: 0 the sample, 11 per part from 1, then the global settings.
    static constexpr unsigned long kPartCount = 16;
    static constexpr unsigned long kPartStride = 11;
    static constexpr unsigned long kFxType = 177;
    static constexpr unsigned long kArpSwitch = 181;
    static constexpr unsigned long kArpMode = 182;
    static constexpr unsigned long kArpRate = 183;

    std::string getTooltip(unsigned long index) override;
};
