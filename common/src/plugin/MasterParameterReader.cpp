#include "plugin/MasterParameterReader.h"

#include <fstream>
#include <iostream>

#include "plugin/ByteReader.h"
#include "plugin/MultiSoundReaderCache.h"

namespace velmar::sorvik::plugin::multisound {

namespace {

void refuse(const std::string& path, const std::string& why) {
    std::cerr << "multisound: master file " << path << " refused: " << why << "\n";
}

} // namespace

std::vector<MultiSoundInfo> MasterParameterReader::ReadFrom(const std::string& path) {
    auto& cache = MultiSoundReaderCache::shared();
    std::lock_guard lock(cache.mutex);
    if (auto found = cache.masters.find(path); found != cache.masters.end())
        return found->second;

    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return {};
    const std::streamoff size = file.tellg();
    if (size < 0)
        return {};

    // A trailing partial record is not part of any multisound and is left out.
    const size_t count = size_t(size) / MultiSoundInfo::kSize;
    if (count > size_t(kMaxMultiSounds)) {
        refuse(path, std::to_string(count) + " multisounds, at most " + std::to_string(kMaxMultiSounds));
        cache.masters[path] = {};
        return {};
    }
    if (size_t(size) % MultiSoundInfo::kSize != 0)
        std::cerr << "multisound: master file " << path << ": " << size_t(size) % MultiSoundInfo::kSize
                  << " trailing bytes ignored\n";

    std::vector<uint8_t> bytes(count * MultiSoundInfo::kSize);
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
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
