/*
 * Quantizes the value to a step from 0 to 24 and prints it, step 0 as "0.5".
 */
#include "WenloHarmonicsFormatter.h"

#include "plugin/CParameter.h"

namespace velmar::sorvik {

std::string WenloHarmonicsFormatter::FormatValue(float value) const
{
    const int k = CParameter::QuantizeToInt(value, 25, 0);
    return k == 0 ? "0.5" : std::to_string(k);
}

} // namespace velmar::sorvik
