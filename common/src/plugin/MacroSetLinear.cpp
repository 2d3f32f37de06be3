/*
 * Holds the storage, editing and evaluation of a curve with two ends. The derived curves inherit
 * the 12-byte payload of index, from and to, and replace only the type, the name and getValue.
 */
#include "plugin/MacroSetLinear.h"

#include "plugin/ByteReader.h"
#include "plugin/ByteWriter.h"

#include <cmath>
#include <cstring>

namespace velmar::pelk {

bool MacroSetLinear::load(const void* data, size_t size) {
    // A longer payload is accepted; only its first twelve bytes are ours.
    ByteReader r(data, size);
    int32_t index = 0;
    float from = 0, to = 0;
    // Reading into locals first keeps the members untouched when the payload is short.
    if (!(r.readI32(index) && r.readF32(from) && r.readF32(to)))
        return false;
    index_ = index;
    from_ = from;
    to_ = to;
    return true;
}

void MacroSetLinear::store(void* data) const {
    ByteWriter w;
    w.writeI32(index_);
    w.writeF32(from_);
    w.writeF32(to_);
    std::memcpy(data, w.bytes().data(), w.size());
}

ostin::core::boxed MacroSetLinear::getParameter(int index) const {
    if (index == 0)
        return tmm{from_, to_};
    return int{0};
}

void MacroSetLinear::setParameter(int index, ostin::core::boxed value) {
    // A foreign index returns before the box is opened, so its kind is not checked.
    if (index != 0)
        return;
    const auto ends = value.get<tmm>();
    from_ = ends.from;
    to_ = ends.to;
}

// With ends 2 and 10, x = 0.25 gives 8 * 0.25 + 2 = 4.
float MacroSetLinear::getValue(float x) const noexcept {
    return std::fma(to_ - from_, x, from_);
}

} // namespace velmar::pelk
