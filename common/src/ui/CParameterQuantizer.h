// The default quantizer: rounds to the nearest step, the same way parameters do.
#pragma once

#include "ui/IParameterQuantizer.h"

class CParameterQuantizer : public IParameterQuantizer {
public:
    int64_t Quantize(float ratio, uint64_t steps) const override;
    float Regulate(uint64_t index, uint64_t steps) const override;
};
