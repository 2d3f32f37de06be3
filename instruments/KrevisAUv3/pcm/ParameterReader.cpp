/*
 * Reads packed parameter records from disk straight into vectors. Both readers clear the output
 * first, open the file through the same check, test its size and then read once, so a missing,
 * refused or short file leaves the vector empty, not partly filled. Byte counts come from kSize
 * while the target is a typed vector, so kSize must equal the record's size in memory.
 */
#include "pcm/ParameterReader.h"

#include <cstdio>
#include <optional>

#include "foundation/RegularFile.h"

namespace velmar::pellux::PCM {

namespace {
// Opens a regular file of raw bytes; a folder, FIFO or device is refused with a line naming it
// instead of being read or waited on. An empty path or a missing file is left unsaid.
std::optional<fnd::RegularFile> openChecked(const std::string& path, const char* what) {
    if (path.empty())
        return std::nullopt;
    std::string why;
    auto file = fnd::RegularFile::open(path, &why);
    if (!file && why != "does not exist")
        std::fprintf(stderr, "%s refused (%s): %s\n", what, why.c_str(), path.c_str());
    return file;
}
} // namespace

void ParameterReader::ReadFrom(const std::string& path, std::vector<MultisampleRecord>& out) {
    out.clear();
    const auto file = openChecked(path, "multisample parameter file");
    if (!file)
        return;
    const uint64_t size = file->size();
    if (size >= kMaxMultisampleFileSize) {
        std::fprintf(stderr, "multisample parameter file refused (%llu bytes, at most %zu): %s\n",
                     static_cast<unsigned long long>(size), kMaxMultisampleFileSize - 1, path.c_str());
        return;
    }
    // The division drops a partial record at the end: 100 bytes give 8 records of 12 bytes, and
    // the last 4 bytes are not read.
    out.resize(size_t(size) / MultisampleRecord::kSize);
    const size_t bytes = out.size() * MultisampleRecord::kSize;
    if (file->readAt(0, out.data(), bytes) != bytes)
        out.clear();
}

void ParameterReader::ReadSampleParameters(const std::string& path, const MultisampleRecord& record,
                                           std::vector<ZoneRecord>& out) {
    out.clear();
    const uint64_t count = record.zoneCount();
    const uint64_t first = record.firstZone();
    if (count == 0)
        return;
    const auto file = openChecked(path, "sample parameter file");
    if (!file)
        return;
    const uint64_t size = file->size();
    // Checked in 64 bits before the output is resized. With first 10 and count 3 the file needs
    // (10 + 3) * 24 = 312 bytes.
    if ((first + count) * ZoneRecord::kSize > size) {
        std::fprintf(stderr, "zone records %llu..%llu lie outside the sample parameter file (%llu bytes): %s\n",
                     static_cast<unsigned long long>(first), static_cast<unsigned long long>(first + count - 1),
                     static_cast<unsigned long long>(size), path.c_str());
        return;
    }
    out.resize(size_t(count));
    const size_t bytes = size_t(count) * ZoneRecord::kSize;
    if (file->readAt(first * ZoneRecord::kSize, out.data(), bytes) != bytes)
        out.clear();
}

} // namespace velmar::pellux::PCM
