// Helpers of the sample player tests: a processor with DspActivity set, every pad at its
// table defaults and the output at unity, rendered in blocks with timed MIDI and
// parameter changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TolvarAUv3/TolvarPlugin.h"

namespace tolvar_tests {

struct TimedMidi {
    uint32_t frame; // from the start of the render
    uint8_t status, data1, data2;
};
struct TimedChange {
    uint32_t frame;
    int index;
    float value;
    uint64_t identifier = 0;
};
struct Rendered {
    std::vector<float> left, right;
};

class Player {
public:
    Player();
    velmar::sorvik::plugin::tolvar::TolvarPlugin& plugin() { return *plugin_; }
    // Every parameter of the pad at its table default (Wave aside).
    void defaults(int pad);
    void set(int pad, int parameter, float value);
    // Renders `frames` in blocks of `block`; events land in the block that holds them.
    Rendered render(uint32_t frames, uint32_t block, const std::vector<TimedMidi>& midi = {},
                    const std::vector<TimedChange>& changes = {}, bool offline = true);

private:
    std::unique_ptr<velmar::sorvik::plugin::tolvar::TolvarPlugin> plugin_;
};

// A 44.1 kHz WAV in the documents folder the catalogue lists as user samples, and its
// catalogue identifier.
uint64_t writeSample(const std::string& name, const std::vector<float>& mono);
std::vector<float> sine(uint32_t frames, double hz, float amplitude = 0.5f);

// Frames from the first to the last sample above `threshold`; 0 when none.
size_t soundingFrames(const std::vector<float>& x, float threshold);
// Frequency (Hz) of the strongest bin of `frames` samples from `from`.
double peakFrequency(const std::vector<float>& x, size_t from, size_t frames);

} // namespace tolvar_tests
