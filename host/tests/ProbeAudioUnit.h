// A small audio unit that records what a host hands it: the blocks, the render
// events with their times, the tempo of the musical context. It plays an impulse
// of the velocity at each note on (left) and holds parameter 0's value (right).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audiounit/AudioUnit.h"

namespace host::test {

class ProbeAudioUnit : public au::AudioUnit {
public:
    struct Seen {
        int64_t blockStart = 0;
        au::AUEventSampleTime time = 0;
        uint8_t type = 0;
        std::array<uint8_t, 3> midi{};
        au::AUParameterAddress address = 0;
        float value = 0.0f;
    };

    bool init(const au::ComponentDescription& description, std::string* error = nullptr) override;
    std::shared_ptr<au::BusArray> outputBusses() override { return busses_; }
    au::AUInternalRenderBlock internalRenderBlock() override;
    fnd::Value fullState() const override;
    void setFullState(const fnd::Value& state) override;

    std::vector<Seen> events;
    std::vector<uint32_t> blockFrames;
    std::vector<double> tempos;
    int failAtBlock = -1; // render call that returns an error
    fnd::Data memory;     // saved and restored as "memory"
    std::string bundlePath;
    std::string program;

private:
    std::shared_ptr<au::BusArray> busses_;
    float held_ = 0.0f;
};

} // namespace host::test
