#pragma once

// The generator adapter of the Quasso extension: the VST-style adapter around the
// instrument (built without a host), whose sample library is the sample catalogue of the
// user, factory and spared samples. The kernel's hook has it import "Quasso".

#include <memory>

#include "plugin/CSR4Synth.h"
#include "samples/CorvoSampleLibrary.h"

namespace velmar::sorvik::plugin::drellin {

template <typename T> class DrellinSorvikInterface : public velmar::sr4::CSR4Synth<T> {
public:
    DrellinSorvikInterface() { this->setSampleLibrary(std::make_unique<velmar::pelk::CorvoSampleLibrary>()); }
};

} // namespace velmar::sorvik::plugin::drellin
