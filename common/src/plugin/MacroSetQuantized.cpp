/*
 * Maps the macro value to an entry of a float table and back. The payload is the index followed by
 * the table values, whose count follows from the payload size alone.
 */
#include "plugin/MacroSetQuantized.h"

#include "plugin/ByteReader.h"
#include "plugin/ByteWriter.h"
#include "plugin/CParameter.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace velmar::pelk {

// Size 4 is valid and adds no values; size 12 adds two. Loading twice makes the table grow, while
// setParameter replaces it.
bool MacroSetQuantized::load(const void* data, size_t size) {
    // The values must fill the payload exactly; a ragged tail means the
    // payload is not what it claims to be.
    if (size < 4 || (size - 4) % 4 != 0)
        return false;
    ByteReader r(data, size);
    int32_t index = 0;
    r.readI32(index);
    std::vector<float> values((size - 4) / 4);
    for (float& v : values)
        r.readF32(v);
    if (!r.ok())
        return false;
    index_ = index;
    table_.insert(table_.end(), values.begin(), values.end());
    return true;
}

void MacroSetQuantized::store(void* data) const {
    ByteWriter w;
    w.writeI32(index_);
    for (float v : table_)
        w.writeF32(v);
    std::memcpy(data, w.bytes().data(), w.size());
}

float MacroSetQuantized::getValue(float x) const noexcept {
    if (table_.empty())
        return 0.0f;
    const int n = table_.size() > size_t(INT_MAX) ? INT_MAX : int(table_.size());
    // The result is used as an index unchecked, so QuantizeToInt has to stay within 0 to n - 1.
    return table_[size_t(CParameter::QuantizeToInt(x, n, 0))];
}

float MacroSetQuantized::getInverse(float y) const noexcept {
    // One entry would make the divisor below zero, and an empty table has no entry to compare.
    if (table_.size() < 2)
        return 0.0f;
    size_t best = 0;
    for (size_t k = 1; k < table_.size(); ++k)
        if (std::fabs(table_[k] - y) < std::fabs(table_[best] - y))
            best = k;
    // Steps are spread evenly over 0 to 1: for the table 0, 5, 10 and y = 6, entry 1 wins and
    // gives 0.5.
    return float(best) / float(table_.size() - 1);
}

ostin::core::boxed MacroSetQuantized::getParameter(int index) const {
    if (index == 0)
        return table_;
    return int{0};
}

void MacroSetQuantized::setParameter(int index, ostin::core::boxed value) {
    if (index == 0)
        table_ = value.get<std::vector<float>>();
}

} // namespace velmar::pelk
