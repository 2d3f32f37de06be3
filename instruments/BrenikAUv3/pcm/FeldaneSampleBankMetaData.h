// The metadata of a Feldane PCM bank as read from "BankMetaData.img": the eleven counts,
// the two value arrays and the record arrays. The file is outside input: counts are
// bounded by the file's size before anything is allocated, and the zone and sample
// indices the records hold are checked against the counts, so every index the arrays
// give afterwards is in range.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FeldaneBankFormat.h"

namespace Clarent {

class FeldaneSampleBankMetaData {
public:
    FeldaneSampleBankMetaData() = default;
    virtual ~FeldaneSampleBankMetaData();
    FeldaneSampleBankMetaData(const FeldaneSampleBankMetaData&) = delete;
    FeldaneSampleBankMetaData& operator=(const FeldaneSampleBankMetaData&) = delete;

    // Reads <directory>/BankMetaData.img. A failure prints its line on standard output,
    // closes the stream (so a later read may succeed) and leaves every array empty. While the
    // stream of a successful read is open, a further read fails and changes nothing.
    bool Read(const std::string& directory);

    uint32_t multisampleCount() const noexcept { return uint32_t(multisamples.size()); }
    uint32_t zoneCount() const noexcept { return uint32_t(zones.size()); }
    uint32_t sampleCount() const noexcept { return uint32_t(samples.size()); }
    uint32_t blockCount() const noexcept { return uint32_t(blocks.size()); }

    // Checked lookups: null outside the arrays.
    const feldane::MultisampleRecord* multisample(size_t index) const noexcept;
    const feldane::ZoneRecord* zone(size_t index) const noexcept;
    const feldane::SampleRecord* sample(size_t index) const noexcept;
    const feldane::BlockRecord* block(size_t index) const noexcept;

    std::array<uint32_t, feldane::kCountCount> counts{};
    std::vector<uint32_t> arrayA, arrayB;
    std::vector<feldane::MultisampleRecord> multisamples;
    std::vector<feldane::ZoneRecord> zones;
    std::vector<feldane::SampleRecord> samples;
    std::vector<feldane::Record27> records27;
    std::vector<feldane::BlockRecord> blocks;

protected:
    void clear_() noexcept;

    std::FILE* stream_ = nullptr; // the metadata file, open after a successful read
};

} // namespace Clarent
