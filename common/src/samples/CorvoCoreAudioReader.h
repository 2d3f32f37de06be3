// The reader of every format the platform decodes (WAV, AIFF, MP3, M4A, FLAC): delivers
// at most 44100 Hz and at most two channels, reading in chunks of 2048 frames.
#pragma once

#include <memory>
#include <string>

#include "audiofile/ExtAudioFile.h"
#include "samples/ICorvoAudioReader.h"

namespace velmar::sorvik::plugin::corvo {

class CorvoCoreAudioReader : public ICorvoAudioReader {
public:
    static constexpr uint32_t kChunkFrames = 2048;
    static constexpr float kMaximumRate = 44100.0f;

    explicit CorvoCoreAudioReader(std::string path) : path_(std::move(path)) {}

    void setup() override;
    uint32_t rate() override { return uint32_t(rate_); }
    uint32_t channel() override { return uint32_t(channels_); }
    uint32_t length() override { return uint32_t(length_); }
    int load(int16_t* destination, uint32_t offset, uint32_t frames) override;

protected:
    // One read of the decoder: frames delivered, or -1 on error.
    virtual int64_t readChunk_(int16_t* destination, uint32_t frames);

private:
    void prepareParameters_();

    std::string path_;
    std::unique_ptr<af::ExtAudioFile> file_;
    float rate_ = 0;
    uint64_t channels_ = 0;
    uint64_t length_ = 0;
};

} // namespace velmar::sorvik::plugin::corvo
