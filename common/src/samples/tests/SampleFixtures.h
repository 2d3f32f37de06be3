// Helpers of the sample tests: a sandboxed container root, audio files in every format
// written by the libraries' encoders, and ".crvo" files scrambled with the reader's tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sample_fixtures {

// The container root of this test process (made once); clears its documents and factory
// sample folders.
void resetContainers();
std::string documentsFolder();
std::string factoryFolder(); // the shared "factory samples" folder

// A sine of `frames` frames in `channels` channels, amplitude 0.5.
std::vector<float> tone(int rate, int channels, int frames, float hz = 441.0f);
// Writes a file (parent folders made); the codec defaults to 16-bit WAV.
void writeAudio(const std::string& path, int rate, int channels, int frames,
                const std::string& codec = "pcm_s16le");
void touch(const std::string& path);

// A ".crvo" file of the given header fields holding the samples (scrambled).
void writeCrvo(const std::string& path, const std::vector<int16_t>& interleaved, uint32_t rate,
               uint32_t channels, uint32_t version = 1, uint32_t bits = 16, uint32_t headerLength = 0);

} // namespace sample_fixtures
