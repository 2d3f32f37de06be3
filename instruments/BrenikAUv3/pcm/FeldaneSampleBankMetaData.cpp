/*
 * Loads a bank's metadata file in one pass and refuses it as a whole if a part does not fit. Read
 * checks the header, takes the counts, compares the space they imply with the file's size, fills
 * the arrays in file order and then checks the indices that link multisamples to zones and zones
 * to samples. Once the file is open, every failure goes through one lambda that closes the stream
 * and empties all members, so no half-read bank remains. After a success the stream stays open and
 * marks the object as taken.
 */
#include "FeldaneSampleBankMetaData.h"

#include <filesystem>
#include <system_error>

namespace Clarent {

using namespace feldane;

namespace {

// The record types hold only byte arrays, so they have no padding and their size equals their size
// in the file. A count of 0 succeeds without calling fread, as an empty vector may have a null
// data pointer.
template <class T> bool readArray(std::FILE* stream, std::vector<T>& out, uint32_t count) {
    out.assign(count, T{});
    return count == 0 || std::fread(out.data(), sizeof(T), count, stream) == count;
}

// Reads raw bytes first and decodes them with GetU32, so the result does not depend on the host's
// byte order.
bool readValues(std::FILE* stream, std::vector<uint32_t>& out, uint32_t count) {
    std::vector<std::array<uint8_t, 4>> raw;
    if (!readArray(stream, raw, count)) return false;
    out.resize(count);
    for (uint32_t i = 0; i < count; ++i) out[i] = GetU32(raw[i].data());
    return true;
}

} // namespace

FeldaneSampleBankMetaData::~FeldaneSampleBankMetaData() {
    if (stream_) std::fclose(stream_);
}

const MultisampleRecord* FeldaneSampleBankMetaData::multisample(size_t index) const noexcept {
    return index < multisamples.size() ? &multisamples[index] : nullptr;
}
const ZoneRecord* FeldaneSampleBankMetaData::zone(size_t index) const noexcept {
    return index < zones.size() ? &zones[index] : nullptr;
}
const SampleRecord* FeldaneSampleBankMetaData::sample(size_t index) const noexcept {
    return index < samples.size() ? &samples[index] : nullptr;
}
const BlockRecord* FeldaneSampleBankMetaData::block(size_t index) const noexcept {
    return index < blocks.size() ? &blocks[index] : nullptr;
}

void FeldaneSampleBankMetaData::clear_() noexcept {
    counts = {};
    arrayA = {};
    arrayB = {};
    multisamples = {};
    zones = {};
    samples = {};
    records27 = {};
    blocks = {};
}

bool FeldaneSampleBankMetaData::Read(const std::string& directory) {
    const std::string path = directory + "/" + kMetaDataFileName;
    std::fprintf(stderr, "Reading bank data from %s\n", path.c_str());
    auto fail = [this](const char* why) {
        if (why) std::fprintf(stderr, "%s\n", why);
        std::fprintf(stderr, "Failed to read metadata\n");
        if (stream_) std::fclose(stream_);
        stream_ = nullptr;
        clear_();
        return false;
    };
    if (stream_) { // a stream that is already open counts as failure; what was read stays
        std::fprintf(stderr, "Failed to read metadata\n");
        return false;
    }
    stream_ = std::fopen(path.c_str(), "rb");
    if (!stream_) return fail(nullptr);
    std::error_code error;
    // The size is needed before the counts can be believed: they are the file's own claim.
    const uint64_t fileSize = std::filesystem::file_size(path, error);
    if (error) return fail(nullptr);

    uint8_t head[sizeof kSignature + 2];
    if (std::fread(head, 1, sizeof head, stream_) != sizeof head || std::memcmp(head, kSignature, sizeof kSignature) != 0 ||
        GetU16(head + sizeof kSignature) < kMinimumVersion)
        return fail("Bad metadata file");
    uint8_t rawCounts[4 * kCountCount];
    if (std::fread(rawCounts, 1, sizeof rawCounts, stream_) != sizeof rawCounts) return fail("Read array sizes failed");
    std::array<uint32_t, kCountCount> read{};
    for (size_t i = 0; i < kCountCount; ++i) read[i] = GetU32(rawCounts + 4 * i);

    // Every array must lie inside the file before any of them is allocated.
    const uint64_t needed = kHeaderSize + 4ull * read[kCountA] + 4ull * read[kCountB] +
                            uint64_t(kMultisampleRecordSize) * read[kMultisampleCount] +
                            uint64_t(kZoneRecordSize) * read[kZoneCount] + uint64_t(kSampleRecordSize) * read[kSampleCount] +
                            uint64_t(kRecord27Size) * read[kRecord27Count] + uint64_t(kBlockRecordSize) * read[kBlockCount];
    // The sum is 64-bit, so even counts near 2^32 cannot wrap to a small value and pass. Bytes
    // left over behind the last array are accepted.
    if (needed > fileSize) return fail(nullptr);
    // The order of these calls is the layout of the file, since each read starts where the one
    // before ended.
    if (!readValues(stream_, arrayA, read[kCountA]) || !readValues(stream_, arrayB, read[kCountB]) ||
        !readArray(stream_, multisamples, read[kMultisampleCount]) || !readArray(stream_, zones, read[kZoneCount]) ||
        !readArray(stream_, samples, read[kSampleCount]) || !readArray(stream_, records27, read[kRecord27Count]) ||
        !readArray(stream_, blocks, read[kBlockCount]))
        return fail(nullptr);
    counts = read;

    // References between the records must stay inside the arrays.
    for (const MultisampleRecord& m : multisamples)
        if (size_t(m.FirstZone()) + m.ZoneCount() > zones.size()) return fail(nullptr);
    // Unlike the zone range above, which may end exactly at the zone count, a sample index must be
    // below the sample count.
    for (const ZoneRecord& z : zones)
        if (z.SampleIndex() >= samples.size()) return fail(nullptr);

    // A sample without its second pair of values takes the first pair.
    for (SampleRecord& s : samples)
        if (s.Value(SampleRecord::kPlayLoopStart) == 0 && s.Value(SampleRecord::kPlayEnd) == 0) {
            // The values are copied as stored bytes, so they stay little-endian. A play loop start
            // of 0 with a play end other than 0 counts as given and is kept.
            std::memcpy(s.bytes + SampleRecord::kPlayLoopStart, s.bytes + SampleRecord::kLoopStart, 4);
            std::memcpy(s.bytes + SampleRecord::kPlayEnd, s.bytes + SampleRecord::kEnd, 4);
        }
    return true;
}

} // namespace Clarent
