#pragma once

// The Obrim Length and Decay texts: v^4 x 10000 ms, the curve of the setup manifest and of
// the envelope drawing, printed as "%.1f ms"; the top of the range reads "10000 ms".

#include <string>

#include "plugin/ParameterFormatter.h"

namespace velmar::sorvik {

class ObrimTimeFormatter : public ParameterFormatter {
public:
    std::string FormatValue(float value) const override;
};

} // namespace velmar::sorvik
