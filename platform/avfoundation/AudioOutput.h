// The process-wide audio output that players render into. The machine has no sound
// device of its own: a host (or a test) attaches an output to hear or capture what
// the players play; with none attached their frames go nowhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace av {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // `frames` interleaved frames of `channels` samples at `sampleRate`, already scaled
    // by the player's volume, from the player `source`. Called on the main thread.
    virtual void write(const void* source, const float* samples, size_t frames, uint32_t channels,
                       double sampleRate) = 0;
};

// Attaches `output` (or detaches, with null) for every player from now on.
void setAudioOutput(std::shared_ptr<AudioOutput> output);
std::shared_ptr<AudioOutput> audioOutput();

} // namespace av
