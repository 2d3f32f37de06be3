// Program blocks of the pad engine (the current 5,196-byte block and the two older layouts
// it migrates from), read into one long-lived engine as a host's state would be, then
// written back, every parameter shown, and a few blocks played with every pad held.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "padengine/Corvo.h"
#include "plugin/MidiMessage.h"
#include "plugin/ProcessDataStructure.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using velmar::sorvik::plugin::corvo::Corvo;
    static const auto engine = std::make_unique<Corvo>(44100.0f, 10.0f, Corvo::EGTimeSettings{}, 16, 1, false);
    std::vector<uint8_t> block(data, data + size);
    engine->setChunk(block.data(), (unsigned long)block.size());
    void* out = nullptr;
    engine->getChunk(&out);
    for (int i = 0; i < engine->numberOfParameters(); ++i) {
        engine->getParameterDisplay(i);
        engine->getParameterValueAsFloat(i);
    }

    std::vector<float> left(256), right(256);
    float* channels[2] = {left.data(), right.data()};
    std::vector<velmar::pelk::MidiMessage> midi;
    for (int pad = 0; pad < 16; ++pad)
        midi.emplace_back(0x90, Corvo::kFirstNote + pad, 100, 0);
    for (int b = 0; b < 3; ++b) {
        velmar::pelk::ProcessDataStructure<float> process;
        process.outputs = channels;
        process.frames = 256;
        process.midiInEvents = &midi;
        engine->process(process);
        midi.clear();
    }
    for (int pad = 0; pad < 16; ++pad)
        midi.emplace_back(0x80, Corvo::kFirstNote + pad, 0, 0);
    velmar::pelk::ProcessDataStructure<float> process;
    process.outputs = channels;
    process.frames = 256;
    process.midiInEvents = &midi;
    engine->process(process);
    return 0;
}
