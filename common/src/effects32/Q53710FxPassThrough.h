#pragma once

// Stands in for an effect type whose processing is not built yet: it answers
// the type's name and delay-memory requirement and passes audio untouched.

#include "effects32/Q53710FxBypass.h"

namespace velmar::VstXEffect {

class Q53710FxPassThrough : public Q53710FxBypass {
public:
    Q53710FxPassThrough(const char* name, uint64_t memorySize) noexcept : name_(name), memorySize_(memorySize) {}

    const char* getName() override { return name_; }
    uint64_t getMemorySize() override { return memorySize_; }

private:
    const char* name_;
    uint64_t memorySize_;
};

} // namespace velmar::VstXEffect
