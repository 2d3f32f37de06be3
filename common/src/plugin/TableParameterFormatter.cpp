/*
 * Quantizes the value to a table index and returns that text, after turning away a null table or a
 * count below one.
 */
#include "plugin/TableParameterFormatter.h"

#include "plugin/CParameter.h"

namespace velmar::sorvik {

TableParameterFormatter::TableParameterFormatter(const char* const* table, int count)
    : table(table), count(count) {}

std::string TableParameterFormatter::FormatValue(float value) const {
    if (!table || count <= 0)
        return {};
    const char* entry = table[CParameter::QuantizeToInt(value, count, 0)];
    return entry ? entry : std::string();
}

} // namespace velmar::sorvik
