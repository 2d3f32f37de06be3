// Maps a ratio 0..1 to one of `steps` steps and back. Stateless, so one object may be
// shared by several controls.
#pragma once

#include <cstdint>

class IParameterQuantizer {
public:
    virtual ~IParameterQuantizer() = default;
    virtual int64_t Quantize(float ratio, uint64_t steps) const = 0;
    virtual float Regulate(uint64_t index, uint64_t steps) const = 0;
};
