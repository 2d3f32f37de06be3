// Reads one audio file as interleaved signed 16-bit PCM: set up, ask rate, channels and
// length, load once into the caller's buffer, destroy.
#pragma once

#include <cstdint>

namespace velmar::sorvik::plugin::corvo {

class ICorvoAudioReader {
public:
    virtual ~ICorvoAudioReader() = default;
    // Opens the file and reads its format; failures leave rate, channels and length at 0.
    virtual void setup() = 0;
    virtual uint32_t rate() = 0;
    virtual uint32_t channel() = 0;
    virtual uint32_t length() = 0;
    // Writes frames x channels samples from the start of the data; the offset plays no part.
    virtual int load(int16_t* destination, uint32_t offset, uint32_t frames) = 0;
};

} // namespace velmar::sorvik::plugin::corvo
