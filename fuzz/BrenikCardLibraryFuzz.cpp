// The factory card library: the input's first four bytes (little-endian) place the rest
// over the generated library image, which is then loaded into a recording host and
// written back as the memory data of a bank. Inputs of fewer than four bytes are loaded
// as a (short) library themselves.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "BrenikFactoryCards.h"
#include "FuzzSupport.h"
#include "host/BrenikCardLibrary.h"
#include "host/BrenikCardRamData.h"
#include "host/tests/BrenikLibraryFake.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace velmar::brenik;
    static testing::BrenikLibraryFake host;
    static std::vector<uint8_t> image = cards::FactoryCardsImage();
    static const std::vector<uint8_t> original = image;
    // What the host recorded for the previous input.
    host.log.clear();
    host.refused.clear();
    host.globals.clear();
    if (size < 4) {
        LoadCardLibraryImage(data, size, host);
        return 0;
    }
    uint32_t offset = 0;
    std::memcpy(&offset, data, 4);
    offset %= uint32_t(image.size());
    const size_t count = std::min(size - 4, image.size() - offset);
    std::memcpy(&image[offset], data + 4, count);
    if (LoadCardLibraryImage(image.data(), image.size(), host)) {
        static std::vector<uint8_t> ram(kRamDataSize);
        GetRamData(host, int(offset % 3), ram.data(), int(ram.size()));
    }
    std::memcpy(&image[offset], &original[offset], count);
    return 0;
}
