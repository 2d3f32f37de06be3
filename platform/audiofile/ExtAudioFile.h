// An audio file opened for reading, decoded and converted to interleaved signed 16-bit
// PCM at a client rate and channel count, in the manner of the platform's extended audio
// file service. Every format FFmpeg's libraries decode is accepted (WAV, AIFF, MP3,
// M4A/AAC, FLAC and more).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace af {

struct FileDataFormat {
    double sampleRate = 0;
    uint32_t channels = 0;
};

class ExtAudioFile {
public:
    // Null when the file cannot be opened or holds no decodable audio stream; the reason
    // is printed on standard error as one line.
    static std::unique_ptr<ExtAudioFile> open(const std::string& path);
    ~ExtAudioFile();
    ExtAudioFile(const ExtAudioFile&) = delete;
    ExtAudioFile& operator=(const ExtAudioFile&) = delete;

    FileDataFormat fileDataFormat() const;
    // Frames of the file at its own rate (from the container's duration); 0 when unknown.
    int64_t fileLengthFrames() const;
    // The format `read` delivers; false for a rate or channel count out of 1..384000 / 1..8.
    bool setClientFormat(double sampleRate, uint32_t channels);
    // Reads up to `frames` frames into `destination`; the frames delivered (0 at the end
    // of the file), or -1 after a decoding error.
    int64_t read(int16_t* destination, uint32_t frames);

    struct State;

private:
    explicit ExtAudioFile(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace af
