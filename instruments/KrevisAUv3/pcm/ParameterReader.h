// Reads a bank's multisample parameter file (12-byte records) and one multisample's zone
// records from its sample parameter file (24-byte records). Files are outside input: the
// multisample file is refused from 10,000 bytes on, and a link word whose records do not
// lie inside the sample parameter file gives no zones; both with one line on stderr.
#pragma once

#include <string>
#include <vector>

#include "pcm/ZoneRecord.h"

namespace velmar::pellux::PCM {

class ParameterReader {
public:
    static constexpr size_t kMaxMultisampleFileSize = 10000;

    static void ReadFrom(const std::string& path, std::vector<MultisampleRecord>& out);
    static void ReadSampleParameters(const std::string& path, const MultisampleRecord& record,
                                     std::vector<ZoneRecord>& out);
};

} // namespace velmar::pellux::PCM
