#pragma once

// The list the Dallow panel's oscillator LCDs and wave browser show: the multisounds
// imported from the bundle's master file, in source order, followed by the four analog
// waveforms every oscillator also plays, names without the master file's trailing blanks.
// Entry k is step k of an oscillator's wave parameter.

#include <array>
#include <string>

#include "plugin/CSR4SampleLibrary.h"

namespace dallow_extension {

inline constexpr std::array<const char*, 4> kAnalogWaveNames = {"Triangle", "Saw", "PWM", "Pulse"};

class DallowSampleLibrary : public velmar::pelk::CSR4SampleLibrary {
public:
    int numberOfSamples() override;
    int numberOfSamples(int category) override;
    std::string getSampleName(int index) override;
    // Multisounds imported so far (the analog waveforms not counted).
    int numberOfMultiSounds() { return CSR4SampleLibrary::numberOfSamples(); }
};

} // namespace dallow_extension
