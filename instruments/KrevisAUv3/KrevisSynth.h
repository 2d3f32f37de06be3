#pragma once

// The runtime's processor adapter of the keyboard: the VST-style adapter of the runtime
// over one engine object, which it owns. Per block it drains the parameter ring into
// `setParameter` and renders; chunks are always bank chunks, programs are written into
// bank 0, and the LED states 0 and 1 are the two modulation generators. Its output passes
// the centring gate: no offset while playing, and exact zeros once the effects' tails have
// died away.

#include <string>

#include "plugin/CSR4Synth.h"
#include "synth/CentringGate.h"

namespace velmar::sorvik::plugin::krevis {

template <typename T> class KrevisSynth : public velmar::sr4::CSR4Synth<T> {
public:
    std::string getEngineType() override { return "krevis"; }

    void process2(velmar::pelk::ProcessDataStructure<float>& data) noexcept override {
        velmar::sr4::CSR4Synth<T>::process2(data);
        if (data.outputs != nullptr && data.numOutputs >= 2 && data.outputs[0] != nullptr &&
            data.outputs[1] != nullptr)
            outputGate_.Process(data.outputs, data.outputs, int(data.frames));
    }
    void resume() override {
        velmar::sr4::CSR4Synth<T>::resume();
        outputGate_.Reset();
    }

private:
    velmar::sorvik::plugin::synth::CentringGate outputGate_;
};

} // namespace velmar::sorvik::plugin::krevis
