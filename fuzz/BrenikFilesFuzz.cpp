// The wave-sequence instrument's files: VST bank and preset files and memory-data files,
// read by the engine object from a file. The first byte picks the reader (0 bank file,
// 1 preset file, 2 memory data, 3 a bank file whose header is valid and whose chunk is the
// rest of the input); the rest is the file. A refused file leaves the bank names as they
// were.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "instruments/BrenikAUv3/engine/BrenikCore.h"

namespace {

std::string names(BrenikCore& core) {
    std::string all;
    char name[16];
    for (int b = 0; b < 4; ++b)
        for (int p = 0; p < 50; ++p) core.GetProgramName(b, p, name, 16), all += name;
    return all;
}

void putBE(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (24 - 8 * i));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static BrenikCore core(16);
    if (size == 0) return 0;
    const int kind = data[0] % 4;
    std::vector<uint8_t> file(data + 1, data + size);
    if (kind == 3) {
        std::vector<uint8_t> header(160, 0);
        std::memcpy(header.data(), "CcnK", 4);
        std::memcpy(header.data() + 8, "FBCh", 4);
        putBE(header.data() + 12, 1);
        std::memcpy(header.data() + 16, "VQMV", 4);
        putBE(header.data() + 156, uint32_t(file.size()));
        file.insert(file.begin(), header.begin(), header.end());
    }
    const std::string path = fuzz::writeScratchFile("brenik.file", file.data(), file.size());
    const std::string before = names(core);
    bool ok = false;
    if (kind == 0 || kind == 3) ok = core.LoadChunk(path.c_str(), false);
    else if (kind == 1) ok = core.LoadChunk(path.c_str(), true);
    else ok = core.LoadRam(path.c_str(), 0);
    if (!ok && names(core) != before) __builtin_trap();
    return 0;
}
