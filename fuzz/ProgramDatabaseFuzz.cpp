// Program database chunks (a bank of programs) of every version, stored with a parameter
// count taken from the first byte; an accepted bank is written and read back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "plugin/MacroProgramDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const unsigned long parameterCount = data[0] % 130;
    const bool keep = data[1] & 1;
    velmar::pelk::MacroProgramDatabase database(nullptr);
    database.resetParameterCount(parameterCount);
    if (!database.load(data + 2, size - 2, parameterCount, keep))
        return 0;
    for (unsigned long i = 0; i < database.numPrograms(); ++i) {
        unsigned long chunkSize = 0;
        database.getParamChunk(i, chunkSize);
        database.getProgramName(i);
    }
    std::vector<uint8_t> written(database.getProgramChunkSize());
    database.writeBlock(written.data());
    velmar::pelk::MacroProgramDatabase again(nullptr);
    if (!again.load(written.data(), written.size(), database.getParameterCount(), false))
        __builtin_trap();
    return 0;
}
