// Helpers of the pad engine tests: samples written as WAV files whose values encode the
// frame index, a sandboxed container root, and blocks rendered through the engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "padengine/Corvo.h"
#include "samples/CorvoPCMSample.h"

namespace pad_fixtures {

// The container root of this test process; the documents folder is emptied.
std::string documentsFolder();
// A mono 44.1 kHz WAV in the documents folder whose frame i holds `value(i)`.
std::string writeRamp(const std::string& name, uint32_t frames, int (*value)(uint32_t));
// A stereo WAV of a constant level.
std::string writeConstant(const std::string& name, uint32_t frames, int16_t value, int channels = 1);
// A sample loaded at once from a file.
std::unique_ptr<velmar::sorvik::plugin::corvo::CorvoPCMSample> loadNow(const std::string& path,
                                                                       float seconds = 10.0f);
uint64_t userIdentifier(const std::string& name);

// Renders `frames` frames (in blocks of at most 2048) with optional notes at frame 0.
struct Rendered {
    std::vector<float> left, right;
};
Rendered render(velmar::sorvik::plugin::corvo::Corvo& engine, uint32_t frames,
                const std::vector<std::vector<uint8_t>>& midiAtStart = {});

} // namespace pad_fixtures
