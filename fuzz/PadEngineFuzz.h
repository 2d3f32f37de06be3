// What the sample players' program fuzzers do with an input: read it into the engine as a
// host's state would be, write it back, show and read every parameter, then play a few
// blocks with every pad held (note `n` at frame `n * spacing`) and let them go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "plugin/MidiMessage.h"
#include "plugin/ProcessDataStructure.h"

template <class Engine>
void exercisePadEngine(Engine& engine, const uint8_t* data, size_t size, int pads, uint64_t spacing) {
    std::vector<uint8_t> chunk(data, data + size);
    engine.setChunk(chunk.data(), chunk.size());
    void* out = nullptr;
    engine.getChunk(&out);
    for (int i = 0; i < engine.numberOfParameters(); ++i) {
        engine.getParameterDisplay(i);
        engine.getParameterValueAsFloat(i);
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
            engine.process(process);
            midi.clear();
        }
    };
    for (int pad = 0; pad < pads; ++pad)
        midi.emplace_back(0x90, Engine::kFirstNote + pad, 100, uint64_t(pad) * spacing);
    play(3);
    for (int pad = 0; pad < pads; ++pad)
        midi.emplace_back(0x80, Engine::kFirstNote + pad, 0, 0);
    play(1);
}
