// ".crvo" factory sample files: the header checked, then the whole sample unscrambled into
// a buffer of exactly the size the reader announces.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "samples/CorvoCrvoAudioReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::writeScratchFile("sample.crvo", data, size);
    velmar::sorvik::plugin::corvo::CorvoCrvoAudioReader reader(path);
    reader.setup();
    const uint32_t channels = reader.channel();
    const uint32_t frames = reader.length();
    std::vector<int16_t> samples(size_t(frames) * channels);
    reader.load(samples.data(), 0, frames);
    return 0;
}
