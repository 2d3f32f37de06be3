#include "ZoltryParameter.h"

#include <algorithm>

#include "app/CParameter.h"

namespace velmar::q9plugin {

float ZoltryParameter::RegulateProgramIndex(int bank, int program) noexcept {
    // Worked out in 64 bits and held to the index range, so no pair of ints overflows; the
    // value clamps to 0..1 all the same.
    const long long index = std::clamp(static_cast<long long>(bank) * 100 + program, 0LL, 10000LL);
    return q9app::CParameter::RegulateFromInt(int(index), 10001, 0);
}

std::pair<int, int> ZoltryParameter::QuantizeProgramIndex(float value) noexcept {
    const int i = q9app::CParameter::QuantizeToInt(value, 10001, 0);
    return {i / 100, i % 100};
}

} // namespace velmar::q9plugin
