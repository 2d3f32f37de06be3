// Writes the three files of a keyboard sample bank: the multisample parameter file
// (12-byte records: name and link word), the sample parameter file (24-byte zone records)
// and the sample data file (16-bit words, scrambled by their byte offset).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pcm/ZoneRecord.h"

namespace velmar::pellux::PCM {

struct ZoneSpec {
    uint8_t topKey = 127;
    uint8_t rootKey = 60;
    uint8_t fineTune = 0;
    uint16_t level = 65535;
    std::vector<int16_t> samples; // the zone's words; the last is its end word
    uint32_t loopOffset = 0;      // the loop start, in samples from the zone's start
    int32_t shareWith = -1;       // an earlier zone of the multisample whose samples it uses
};

struct MultisampleSpec {
    std::string name; // up to 8 characters
    std::vector<ZoneSpec> zones;
};

class KrevisBankWriter {
public:
    void addMultisample(const MultisampleSpec& multisample);

    std::vector<uint8_t> multisampleParameters() const;
    std::vector<uint8_t> sampleParameters() const;
    std::vector<uint8_t> sampleData() const;
    const std::vector<ZoneRecord>& zones() const { return zones_; }

    // Writes <folder>/<base>_mspara.bin.mod, _smplpara.bin.mod and _smpldata.bin.mod.
    bool write(const std::string& folder, const std::string& baseName) const;

    static bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

private:
    std::vector<MultisampleRecord> multisamples_;
    std::vector<ZoneRecord> zones_;
    std::vector<uint8_t> data_;
};

} // namespace velmar::pellux::PCM
