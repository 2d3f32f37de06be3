// State chunks of the Ismer drum machine (the current 98,576-byte layout, the older
// 96,512-byte one, and anything else, which it refuses), read into one long-lived processor
// as a host's state would be, then written back, every parameter shown, the stored
// programs loaded, and a few blocks played on every voice.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "IsmerPlugin.h"
#include "plugin/MidiMessage.h"
#include "plugin/ProcessDataStructure.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using velmar::sorvik::plugin::ismer::IsmerPlugin;
    static const auto plugin = std::make_unique<IsmerPlugin>();
    std::vector<uint8_t> chunk(data, data + size);
    plugin->setChunk(chunk.data(), (unsigned long)chunk.size());
    void* out = nullptr;
    unsigned long outSize = 0;
    plugin->getChunk(&out, outSize);
    for (int i = 0; i < plugin->numParameters(); ++i) {
        plugin->getParameterDisplay(i);
        plugin->getParameter(i);
    }
    plugin->getProgramName();
    plugin->getProgramName(plugin->getProgram());

    std::vector<float> left(256), right(256);
    float* channels[2] = {left.data(), right.data()};
    for (int b = 0; b < 3; ++b) {
        std::vector<velmar::pelk::MidiMessage> midi;
        for (int note = 36; note < 40; ++note)
            midi.emplace_back(0x90, note, 127, uint64_t(b * 60 + note));
        velmar::pelk::ProcessDataStructure<float> process;
        process.outputs = channels;
        process.frames = 256;
        process.midiInEvents = &midi;
        plugin->process2(process);
    }
    plugin->setProgram(plugin->getProgram() + 1);
    return 0;
}
