// Helpers of the drum machine tests: a factory folder of generated takes, an engine that
// plays them, and blocks rendered with timed MIDI and parameter changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "XandelAUv3/Xandel.h"
#include "plugin/MidiMessage.h"
#include "plugin/RingBuffer.h"
#include "samples/XandelSampleLibrary.h"

namespace xandel_fixtures {

// "<temp>/xandel/PCM" with two categories of three sounds, each a dry and an ambient take
// of a decaying tone (the ambient take quieter and longer).
std::string sampleRoot();
void writeWav(const std::string& path, const std::vector<int16_t>& mono);

struct Rig {
    velmar::pelk::XandelSampleLibrary library;
    std::unique_ptr<velmar::sorvik::plugin::xandel::Xandel> engine;
    velmar::pelk::RingBuffer<velmar::pelk::ValueChange<float>> ring{256};
    std::vector<velmar::pelk::MidiMessage> midi;

    // An engine with the library attached and pad p holding sound p of the catalogue.
    Rig();
    void note(int note, int velocity, uint32_t time = 0);
    void change(int index, float value, uint32_t time = 0);
    // Renders one block with the queued MIDI and changes; returns left then right.
    std::vector<float> render(uint32_t frames);
};

} // namespace xandel_fixtures
