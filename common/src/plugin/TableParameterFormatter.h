#pragma once

// Shows the entry of a table of texts at the value's nearest step. The table
// is not owned and must outlive the formatter.

#include "plugin/ParameterFormatter.h"

namespace velmar::sorvik {

class TableParameterFormatter : public ParameterFormatter {
public:
    TableParameterFormatter(const char* const* table, int count);

    // Empty for an empty table or a missing entry.
    std::string FormatValue(float value) const override;

    const char* const* table = nullptr;
    int count = 0;
};

} // namespace velmar::sorvik
