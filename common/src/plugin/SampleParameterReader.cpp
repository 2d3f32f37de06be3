/*
 * Serves zone records from a shared cache, or reads them from the file, checks them and adds them.
 * The cache entry is made empty before the checks, so a refused multisound is remembered as an
 * empty list and its problem is reported once. A file that cannot be opened or read leaves no
 * entry, and the next call tries again.
 */
#include "plugin/SampleParameterReader.h"

#include "foundation/RegularFile.h"
#include "plugin/ByteReader.h"
#include "plugin/LoadProblems.h"
#include "plugin/MultiSoundReaderCache.h"

namespace velmar::sorvik::plugin::multisound {

namespace {

// The zones of a refused multisound are missing, so it cannot sound as asked.
void refuse(const std::string& path, const MultiSoundInfo& info, const std::string& why) {
    const std::string problem =
        "multisound: sample parameters of \"" + info.displayName() + "\" in " + path + " refused: " + why;
    LoadProblems::reportAndPrint(problem);
}

void refuseFile(const std::string& path, const std::string& why) {
    const std::string problem = "multisound: sample parameter file " + path + " refused: " + why;
    LoadProblems::reportAndPrint(problem);
}

} // namespace

std::vector<SampleParameter> SampleParameterReader::ReadFrom(const std::string& path,
                                                             const MultiSoundInfo& info) {
    auto& cache = MultiSoundReaderCache::shared();
    // Held for the whole call, file access included, so two threads asking for the same records do
    // not both read them.
    std::lock_guard lock(cache.mutex);
    const auto key = std::make_pair(path, info.sampleReference);
    if (auto found = cache.samples.find(key); found != cache.samples.end())
        return found->second;

    std::string why;
    const auto file = fnd::RegularFile::open(path, &why);
    if (!file) {
        if (!path.empty()) // a missing file was reported when its path was resolved
            refuseFile(path, why);
        return {};
    }
    const uint64_t size = file->size();

    const size_t count = size_t(info.sampleCount());
    // Creates the empty entry that the refusals below leave behind.
    auto& cached = cache.samples[key];
    if (count > size_t(kMaxSamplesPerMultiSound)) {
        refuse(path, info,
               std::to_string(count) + " samples, at most " + std::to_string(kMaxSamplesPerMultiSound));
        return {};
    }
    if (count == 0)
        return {};
    // Tested after the count, so a multisound without samples does not complain about an empty
    // file.
    if (size == 0) {
        refuseFile(path, "it is empty");
        return {};
    }
    // First sample 10 with 3 samples gives offset 240 and length 72, so the file needs at least
    // 312 bytes.
    const uint64_t offset = uint64_t(info.firstSample()) * SampleParameter::kSize;
    const uint64_t length = count * SampleParameter::kSize;
    if (offset + length > uint64_t(size)) {
        refuse(path, info,
               "records " + std::to_string(info.firstSample()) + " to " +
                   std::to_string(info.firstSample() + int(count) - 1) + " lie beyond the end of the file");
        return {};
    }

    std::vector<uint8_t> bytes(length);
    if (file->readAt(offset, bytes.data(), bytes.size()) != bytes.size()) {
        // Removes the entry so that a later call can retry. The reference cached is invalid from
        // here on and must not be used.
        cache.samples.erase(key);
        refuse(path, info, "read failed");
        return {};
    }

    std::vector<SampleParameter> records(count);
    velmar::pelk::ByteReader reader(bytes.data(), bytes.size());
    for (size_t i = 0; i < count; ++i) {
        // The result needs no test, because the buffer holds exactly count records.
        records[i].read(reader);
        if (!records[i].isConsistent()) {
            refuse(path, info,
                   "sample " + std::to_string(i) + " ends before it starts or loops outside itself");
            return {};
        }
    }
    // The caller gets a separate copy, so when SampleDataReader turns its offsets into frame
    // positions, the cached byte offsets stay as stored.
    cached = records;
    return records;
}

} // namespace velmar::sorvik::plugin::multisound
