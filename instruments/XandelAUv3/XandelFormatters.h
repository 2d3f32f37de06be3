// The value texts of the drum machine's tooltips: pad decay times, pan positions, the
// compressor ratio and the EQ frequencies, each from a normalised value.
#pragma once

#include <string>

#include "plugin/ParameterFormatter.h"

namespace velmar::sorvik {

// 60 .. 15000 ms on a cubic law.
class XandelDecayFormatter : public ParameterFormatter {
public:
    std::string FormatValue(float value) const override;
};

// "L63" .. "Center" .. "R63".
class XandelPanFormatter : public ParameterFormatter {
public:
    std::string FormatValue(float value) const override;
};

// "1.0:1" .. "20.0:1" on a square law, 5:1 at the middle of the square.
class XandelCompRatioFormatter : public ParameterFormatter {
public:
    std::string FormatValue(float value) const override;
};

// 20 .. 20000 Hz on a square law.
class XandelEQFreqFormatter : public ParameterFormatter {
public:
    std::string FormatValue(float value) const override;
};

} // namespace velmar::sorvik
