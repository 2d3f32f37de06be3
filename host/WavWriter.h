// Writes WAV files through libsndfile, into an OutputFile: the file is written beside its
// destination under a temporary name and moved into place by close(), so a failed or
// abandoned render never leaves a partial file where the user expects the result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/OutputFile.h"

typedef struct sf_private_tag SNDFILE;

namespace host {

enum class WavFormat { Float32, Int16, Int24 };

class WavWriter {
public:
    WavWriter() = default;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    ~WavWriter(); // an unfinished file is removed

    bool open(const std::string& path, int sampleRate, int channels, WavFormat format = WavFormat::Float32);
    // One pointer per channel, each to `frames` samples; values beyond ±1 are clipped
    // in the integer formats.
    bool write(std::span<const float* const> channels, size_t frames);
    bool writeInterleaved(const float* samples, size_t frames);
    // Completes the header and moves the file into place.
    bool close();

    bool isOpen() const { return file_ != nullptr; }
    int64_t framesWritten() const { return framesWritten_; }
    const std::string& error() const { return error_; }

private:
    void discard_();

    SNDFILE* file_ = nullptr;
    std::string path_;
    OutputFile output_;
    int channels_ = 0;
    int64_t framesWritten_ = 0;
    std::vector<float> interleaved_;
    std::string error_;
};

} // namespace host
