// Writes interleaved float PCM as an audio file through FFmpeg's encoders and muxers:
// the container follows the file name's extension, the codec is named ("pcm_s16le",
// "pcm_s24le", "pcm_s32le", "pcm_f32le", "pcm_s16be", "flac", "aac", "libmp3lame").
// The build's generators and the tests make their audio files with it.
#pragma once

#include <string>
#include <vector>

namespace af {

// True when the encoder is in this build of the libraries.
bool hasEncoder(const std::string& codec);

// False, with one line on standard error, when the file cannot be written.
bool encodeAudioFile(const std::string& path, const std::string& codec, int sampleRate, int channels,
                     const std::vector<float>& interleaved);

} // namespace af
