// A quantizer that moves to the next step a quarter step before plain rounding would.
#pragma once

#include "ui/IParameterQuantizer.h"

class NormalParameterQuantizer : public IParameterQuantizer {
public:
    int64_t Quantize(float ratio, uint64_t steps) const override;
    float Regulate(uint64_t index, uint64_t steps) const override;
};
