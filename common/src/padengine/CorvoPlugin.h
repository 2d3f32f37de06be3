// The pad engine behind the runtime's processor interface (see PadProcessor): the engine
// of 16 parts and one effect slot with the shared sample catalogue.
#pragma once

#include <string>

#include "padengine/Corvo.h"
#include "padengine/PadProcessor.h"
#include "samples/CorvoSampleLibrary.h"

namespace velmar::sorvik::plugin::corvo {

class CorvoPlugin : public PadProcessor<Corvo, velmar::pelk::CorvoSampleLibrary> {
public:
    CorvoPlugin(const std::string& name, const Corvo::EGTimeSettings& times, bool backwardRange,
                float seconds);

    // An effect type chosen off the render thread makes its slot's memory before it is applied.
    void prepareParameter(int index, float value) override { engine().prepareParameter(index, value); }
};

} // namespace velmar::sorvik::plugin::corvo
