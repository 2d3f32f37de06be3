// Chunks of the drum machine (only 5,240-byte ones are read), loaded into one long-lived
// engine as a host's state would be, written back, every parameter shown, and a few blocks
// played with every pad held, the arpeggiator on and off.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "XandelAUv3/Xandel.h"
#include "plugin/MidiMessage.h"
#include "plugin/ProcessDataStructure.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using velmar::sorvik::plugin::xandel::Xandel;
    static const auto engine = std::make_unique<Xandel>(44100.0f, 20.0f, Xandel::EGTimeSettings{}, 20, 1);
    std::vector<uint8_t> chunk(data, data + size);
    engine->setChunk(chunk.data(), chunk.size());
    void* out = nullptr;
    engine->getChunk(&out);
    for (int i = 0; i < engine->numberOfParameters(); ++i) {
        engine->getParameterDisplay(i);
        engine->getParameterValueAsFloat(i);
    }

    std::vector<float> left(256), right(256);
    float* channels[2] = {left.data(), right.data()};
    std::vector<velmar::pelk::MidiMessage> midi;
    auto play = [&](int blocks) {
        for (int b = 0; b < blocks; ++b) {
            velmar::pelk::ProcessDataStructure<float> process;
            process.outputs = channels;
            process.frames = 256;
            process.midiInEvents = &midi;
            engine->process(process);
            midi.clear();
        }
    };
    for (int pad = 0; pad < 10; ++pad)
        midi.emplace_back(0x90, Xandel::kFirstNote + pad, 100, uint64_t(pad * 20));
    play(3);
    for (int pad = 0; pad < 10; ++pad)
        midi.emplace_back(0x80, Xandel::kFirstNote + pad, 0, 0);
    play(1);
    return 0;
}
