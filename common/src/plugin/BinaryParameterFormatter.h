#pragma once

// Shows one of two words: the on text from 0.5 upward, the off text below.

#include <string>

#include "plugin/ParameterFormatter.h"

namespace velmar::sorvik {

class BinaryParameterFormatter : public ParameterFormatter {
public:
    BinaryParameterFormatter(const std::string& offText, const std::string& onText);

    std::string FormatValue(float value) const override;

    std::string offText;
    std::string onText;
};

} // namespace velmar::sorvik
