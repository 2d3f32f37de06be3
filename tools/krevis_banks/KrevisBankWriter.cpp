/*
 * Collects multisamples into two record lists and one byte stream, which are then copied out as
 * the images of three files. Adding a multisample appends one record whose link points at its run
 * of zones, and each zone points into the data by byte offset. Links and offsets are fixed when
 * they are added, so the lists may only grow at the end.
 */
#include "KrevisBankWriter.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "pcm/SampleWordCoding.h"
#include "bastel/BastelBankNames.h"

namespace velmar::pellux::PCM {

void KrevisBankWriter::addMultisample(const MultisampleSpec& multisample) {
    MultisampleRecord record;
    std::memcpy(record.name, multisample.name.data(), std::min<size_t>(multisample.name.size(), 8));
    const uint32_t first = uint32_t(zones_.size());
    // First zone in the high half, zone count in the low byte: one zone added after three others
    // gives 0x00030001. The index has to be taken before this multisample's zones are appended.
    record.link = (first << 16) | uint32_t(multisample.zones.size() & 0xFF);
    multisamples_.push_back(record);
    for (const ZoneSpec& spec : multisample.zones) {
        ZoneRecord zone;
        zone.topKey = spec.topKey;
        zone.rootKey = spec.rootKey;
        zone.fineTune = spec.fineTune;
        zone.level = spec.level;
        // shareWith counts from this multisample's first zone. A negative value, or a zone not yet
        // added, falls through to storing the zone's own samples.
        if (spec.shareWith >= 0 && first + uint32_t(spec.shareWith) < zones_.size()) {
            const ZoneRecord& shared = zones_[first + uint32_t(spec.shareWith)];
            zone.start = shared.start;
            zone.loopStart = shared.loopStart;
            zone.end = shared.end;
        } else {
            const uint32_t start = uint32_t(data_.size());
            for (size_t i = 0; i < spec.samples.size(); ++i) {
                // The second argument is the word's byte offset in the whole data file, not in the
                // zone, so the same sample is coded for the place it lands in.
                const uint16_t stored = scrambleWord(spec.samples[i], start + 2 * i);
                data_.push_back(uint8_t(stored & 0xFF));
                data_.push_back(uint8_t(stored >> 8));
            }
            // Counting an empty zone as one word keeps words - 1 from wrapping; its start, loop
            // start and end are then equal and no bytes are added.
            const uint32_t words = uint32_t(std::max<size_t>(spec.samples.size(), 1));
            zone.start = start;
            // The end is the offset of the last word, not one past it: 1500 words from 6000 end at
            // 8998. A loop offset past the end is held to that last word.
            zone.end = start + 2 * (words - 1);
            zone.loopStart = start + 2 * std::min(spec.loopOffset, words - 1);
        }
        zones_.push_back(zone);
    }
}

std::vector<uint8_t> KrevisBankWriter::multisampleParameters() const {
    std::vector<uint8_t> bytes(multisamples_.size() * MultisampleRecord::kSize);
    // An empty vector may return a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty())
        std::memcpy(bytes.data(), multisamples_.data(), bytes.size());
    return bytes;
}

std::vector<uint8_t> KrevisBankWriter::sampleParameters() const {
    std::vector<uint8_t> bytes(zones_.size() * ZoneRecord::kSize);
    if (!bytes.empty())
        std::memcpy(bytes.data(), zones_.data(), bytes.size());
    return bytes;
}

std::vector<uint8_t> KrevisBankWriter::sampleData() const {
    return data_;
}

bool KrevisBankWriter::writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Flushing pushes buffered bytes out before the state is tested; a failed open also ends up as
    // false here.
    return bool(file.flush());
}

bool KrevisBankWriter::write(const std::string& folder, const std::string& baseName) const {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return writeFile(folder + "/" + multisampleParameterFileName(baseName), multisampleParameters()) &&
           writeFile(folder + "/" + sampleParameterFileName(baseName), sampleParameters()) &&
           writeFile(folder + "/" + sampleDataFileName(baseName), sampleData());
}

} // namespace velmar::pellux::PCM
