#pragma once

// Multisound files for the tests: written scrambled into a folder of the test's own, which
// the process-wide store reads from.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FornelKeystream.h"
#include "FornelMultiSound.h"
#include "FornelMultiSoundStore.h"

namespace fornel_test {

inline std::filesystem::path makeFolder(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("fornel-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline void writeFile(const std::filesystem::path& folder, int number, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        bytes[2 * i] = uint8_t(uint16_t(samples[i]) & 0xFF);
        bytes[2 * i + 1] = uint8_t(uint16_t(samples[i]) >> 8);
    }
    velmar::sorvik::plugin::fornel::FornelKeystream::Apply(bytes.data(), bytes.size());
    std::ofstream(folder / velmar::sorvik::plugin::fornel::kFornelMultiSounds[number].fileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Samples covering every zone of a multisound, all at one value.
inline std::vector<int16_t> constantSamples(int number, int16_t value) {
    const auto& d = velmar::sorvik::plugin::fornel::kFornelMultiSounds[number];
    const auto& last = velmar::sorvik::plugin::fornel::kFornelZones[d.firstZone + d.zoneCount - 1];
    return std::vector<int16_t>(size_t(last.end + 1), value);
}

} // namespace fornel_test
