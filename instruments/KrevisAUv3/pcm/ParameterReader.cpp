#include "pcm/ParameterReader.h"

#include <cstdio>
#include <fstream>

namespace velmar::pellux::PCM {

namespace {
// Opens a file of raw bytes and measures it; -1 for an empty path or a file that cannot be read.
int64_t openMeasured(const std::string& path, std::ifstream& file) {
    if (path.empty())
        return -1;
    file.open(path, std::ios::binary);
    if (!file)
        return -1;
    file.seekg(0, std::ios::end);
    const auto size = int64_t(file.tellg());
    file.seekg(0, std::ios::beg);
    return file ? size : -1;
}
} // namespace

void ParameterReader::ReadFrom(const std::string& path, std::vector<MultisampleRecord>& out) {
    out.clear();
    std::ifstream file;
    const int64_t size = openMeasured(path, file);
    if (size < 0)
        return;
    if (size_t(size) >= kMaxMultisampleFileSize) {
        std::fprintf(stderr, "multisample parameter file refused (%lld bytes, at most %zu): %s\n",
                     static_cast<long long>(size), kMaxMultisampleFileSize - 1, path.c_str());
        return;
    }
    out.resize(size_t(size) / MultisampleRecord::kSize);
    file.read(reinterpret_cast<char*>(out.data()), std::streamsize(out.size() * MultisampleRecord::kSize));
}

void ParameterReader::ReadSampleParameters(const std::string& path, const MultisampleRecord& record,
                                           std::vector<ZoneRecord>& out) {
    out.clear();
    const uint64_t count = record.zoneCount();
    const uint64_t first = record.firstZone();
    std::ifstream file;
    const int64_t size = count == 0 ? -1 : openMeasured(path, file);
    if (size < 0)
        return;
    if ((first + count) * ZoneRecord::kSize > uint64_t(size)) {
        std::fprintf(stderr, "zone records %llu..%llu lie outside the sample parameter file (%lld bytes): %s\n",
                     static_cast<unsigned long long>(first), static_cast<unsigned long long>(first + count - 1),
                     static_cast<long long>(size), path.c_str());
        return;
    }
    out.resize(size_t(count));
    file.seekg(std::streamoff(first * ZoneRecord::kSize));
    file.read(reinterpret_cast<char*>(out.data()), std::streamsize(count * ZoneRecord::kSize));
}

} // namespace velmar::pellux::PCM
