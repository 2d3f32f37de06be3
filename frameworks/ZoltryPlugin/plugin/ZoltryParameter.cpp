#include "ZoltryParameter.h"

#include "app/CParameter.h"

namespace velmar::q9plugin {

float ZoltryParameter::RegulateProgramIndex(int bank, int program) noexcept {
    return q9app::CParameter::RegulateFromInt(bank * 100 + program, 10001, 0);
}

std::pair<int, int> ZoltryParameter::QuantizeProgramIndex(float value) noexcept {
    const int i = q9app::CParameter::QuantizeToInt(value, 10001, 0);
    return {i / 100, i % 100};
}

} // namespace velmar::q9plugin
