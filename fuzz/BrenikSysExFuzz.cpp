// A SysEx dump file of the wave-sequence instrument: listed, then imported with no target
// into a recording host, as a file of any kind, then as the kind of its first message.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "host/BrenikSysExFile.h"
#include "host/tests/BrenikLibraryFake.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace velmar::brenik;
    static testing::BrenikLibraryFake host;
    std::vector<BrenikSysExRecord> records;
    const int kind = GetMvSysExType(data, size, records);
    ImportSyxBuffer(data, size, -1, -1, -1, false, host);
    if (!records.empty())
        ImportSyxBuffer(data, size, kind, 1, 2, false, host);
    host.log.clear();
    host.refused.clear();
    host.globals.clear();
    return 0;
}
