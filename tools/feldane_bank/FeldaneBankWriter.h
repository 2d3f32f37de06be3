// Writes Feldane PCM banks: "BankMetaData.img" and the sample files "Samples%02d.img".
// Each sample becomes one PCM block (block i holds sample i) in the file and format the
// sample asks for; zones point at samples and multisamples at runs of zones.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pcm/FeldaneBankFormat.h"

namespace Clarent::feldane {

struct SampleSpec {
    // Values in the format's own range: 16-bit for format 2, 8-bit for 8, 24-bit for 7.
    std::vector<int32_t> values;
    uint8_t format = kFormat16;
    uint8_t fileNumber = 0;
    uint32_t sampleRate = 48000;
    int16_t tuningCents = 0;
    std::array<uint32_t, 8> startOffsets{};
    uint32_t loopStart = 0;
    uint32_t end = 0;
    // The loop the voices play; both 0 lets the reader copy loopStart and end.
    uint32_t playLoopStart = 0;
    uint32_t playEnd = 0;
    bool loop = false;
    bool gain = false;
};

struct ZoneSpec {
    int sample = 0;
    uint8_t rootKey = 60;
    int8_t fineTuneCents = 0;
    bool fixedPitch = false;
    uint8_t topKey = 127;
};

struct MultisampleSpec {
    std::string name; // at most 24 characters
    std::vector<ZoneSpec> zones;
};

class FeldaneBankWriter {
public:
    // Returns the sample's index (its block number).
    int addSample(const SampleSpec& sample);
    void addMultisample(const MultisampleSpec& multisample);

    std::vector<uint8_t> metaData(uint16_t version = kMinimumVersion) const;
    // The sample files by file number.
    std::map<int, std::vector<uint8_t>> sampleFiles() const;

    // Writes every file into the folder (made when missing); false when a write fails.
    bool write(const std::string& folder) const;

    static bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

private:
    std::vector<SampleSpec> samples_;
    std::vector<MultisampleRecord> multisamples_;
    std::vector<ZoneRecord> zones_;
};

} // namespace Clarent::feldane
