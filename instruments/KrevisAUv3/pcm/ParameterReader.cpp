#include "pcm/ParameterReader.h"

#include <cstdio>
#include <fstream>

namespace velmar::pellux::PCM {

namespace {
// The size of an open file, or -1.
int64_t fileSize(std::ifstream& file) {
    file.seekg(0, std::ios::end);
    const auto size = int64_t(file.tellg());
    file.seekg(0, std::ios::beg);
    return file ? size : -1;
}
} // namespace

void ParameterReader::ReadFrom(const std::string& path, std::vector<MultisampleRecord>& out) {
    out.clear();
    if (path.empty())
        return;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return;
    const int64_t size = fileSize(file);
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
    if (path.empty())
        return;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return;
    const uint64_t count = record.zoneCount();
    const uint64_t first = record.firstZone();
    if (count == 0)
        return;
    const int64_t size = fileSize(file);
    if (size < 0 || (first + count) * ZoneRecord::kSize > uint64_t(size)) {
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
