// The keyboard bank's two parameter files as the storage reads them: the multisample
// list, then each multisample's zone records. The input is the multisample file after a
// 16-bit little-endian length, then the sample parameter file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "pcm/ParameterReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace velmar::pellux::PCM;
    const std::string multisamples = fuzz::writeScratchPart(data, size, "bank_mspara.bin.mod");
    const std::string zones = fuzz::writeScratchFile("bank_smplpara.bin.mod", data, size);
    std::vector<MultisampleRecord> records;
    ParameterReader::ReadFrom(multisamples, records);
    std::vector<ZoneRecord> out;
    for (const auto& record : records) {
        ParameterReader::ReadSampleParameters(zones, record, out);
        if (out.size() > record.zoneCount())
            __builtin_trap();
    }
    return 0;
}
