#include "plugin/MasterParameterReader.h"

#include "foundation/RegularFile.h"
#include "plugin/ByteReader.h"
#include "plugin/LoadProblems.h"
#include "plugin/MultiSoundReaderCache.h"

namespace velmar::sorvik::plugin::multisound {

namespace {

// The multisounds of a refused file are missing, so the instrument cannot sound as asked.
void refuse(const std::string& path, const std::string& why) {
    const std::string problem = "multisound: master file " + path + " refused: " + why;
    LoadProblems::reportAndPrint(problem);
}

} // namespace

std::vector<MultiSoundInfo> MasterParameterReader::ReadFrom(const std::string& path) {
    auto& cache = MultiSoundReaderCache::shared();
    std::lock_guard lock(cache.mutex);
    if (auto found = cache.masters.find(path); found != cache.masters.end())
        return found->second;

    std::string why;
    const auto file = fnd::RegularFile::open(path, &why);
    if (!file) {
        if (!path.empty()) // a missing file was reported when its path was resolved
            refuse(path, why);
        return {};
    }
    const uint64_t size = file->size();
    if (size < MultiSoundInfo::kSize) {
        refuse(path, "it holds no multisound");
        return {};
    }

    // A trailing partial record is not part of any multisound and is left out; it shows
    // the file was cut short, so multisounds may be missing.
    const size_t count = size_t(size) / MultiSoundInfo::kSize;
    if (count > size_t(kMaxMultiSounds)) {
        refuse(path, std::to_string(count) + " multisounds, at most " + std::to_string(kMaxMultiSounds));
        cache.masters[path] = {};
        return {};
    }
    if (size_t(size) % MultiSoundInfo::kSize != 0)
        LoadProblems::reportAndPrint("multisound: master file " + path + ": " +
                                     std::to_string(size_t(size) % MultiSoundInfo::kSize) +
                                     " trailing bytes ignored");

    std::vector<uint8_t> bytes(count * MultiSoundInfo::kSize);
    if (file->readAt(0, bytes.data(), bytes.size()) != bytes.size()) {
        refuse(path, "read failed");
        return {};
    }

    std::vector<MultiSoundInfo> records(count);
    velmar::pelk::ByteReader reader(bytes.data(), bytes.size());
    for (auto& record : records) {
        record.read(reader);
        if (record.sampleCount() > kMaxSamplesPerMultiSound) {
            refuse(path, "multisound \"" + record.displayName() + "\" claims " +
                             std::to_string(record.sampleCount()) + " samples, at most " +
                             std::to_string(kMaxSamplesPerMultiSound));
            cache.masters[path] = {};
            return {};
        }
    }
    cache.masters[path] = records;
    return records;
}

} // namespace velmar::sorvik::plugin::multisound
