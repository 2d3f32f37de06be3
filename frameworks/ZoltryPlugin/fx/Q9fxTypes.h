#pragma once

// The table of the 35 effect types: how a section makes an instance of each, and the
// host's description of each type's eight parameter bytes (kind, range, default).
// Adding a type is one entry.

#include "app/Q9Records.h"
#include "fx/CQ9fxDsp.h"

namespace velmar::q9app {

struct Q9fxTypeEntry {
    CQ9fxDsp* (*create)(void* memory, long eventCapacity);
    tagQ9ParamDesc desc[8];
};

inline constexpr int kQ9fxTypes = 35;

// The entry of a type; out-of-range types read the entry of type 0.
const Q9fxTypeEntry& Q9fxType(int type) noexcept;
// Row k (0..7) of the type's parameter bytes; out-of-range arguments read an empty row.
const tagQ9ParamDesc& Q9fxParamDesc(int type, int k) noexcept;

} // namespace velmar::q9app
