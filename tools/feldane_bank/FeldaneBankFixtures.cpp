/*
 * Builds a small valid bank in memory and derives broken variants from it by patching bytes at
 * known places in the metadata. The patches rely on the writer's layout: signature, version and
 * counts in the header, then multisample, zone, sample and block records. A change to the tiny
 * bank's record counts therefore also has to be carried into the offsets and indices used here.
 */
#include "FeldaneBankFixtures.h"

#include <filesystem>

namespace Clarent::feldane::fixtures {

namespace {

// The lists hold the extremes of each width along with small values, so a lost sign or a wrong
// shift shows up.
const std::vector<int32_t> kValues16 = {1000, -2000, 32767, -32768, 5};
const std::vector<int32_t> kValues8 = {127, -128, 1, 0};
const std::vector<int32_t> kValues24 = {0x7FFFFF, -0x800000, 1, -1};

} // namespace

FeldaneBankWriter TinyBank() {
    FeldaneBankWriter writer;
    SampleSpec s16;
    s16.values = kValues16;
    s16.format = kFormat16;
    s16.startOffsets = {0, 1, 2, 3, 0, 0, 0, 0};
    s16.loopStart = 1;
    // The end is the index of the last value, 4 for five values, not their count.
    s16.end = 4;
    s16.loop = true;
    writer.addSample(s16);

    SampleSpec s8;
    s8.values = kValues8;
    s8.format = kFormat8;
    s8.sampleRate = 44100;
    s8.tuningCents = -150;
    s8.loopStart = 1;
    s8.end = 3;
    s8.playLoopStart = 2;
    s8.playEnd = 3;
    s8.gain = true;
    writer.addSample(s8);

    SampleSpec s24;
    s24.values = kValues24;
    s24.format = kFormat24;
    s24.fileNumber = 1;
    s24.end = 3;
    writer.addSample(s24);

    // Zones name samples by the order in which they were added above.
    writer.addMultisample({"Nylon Gtr 2-P1", {{0, 48, 10, false, 59}, {1, 72, -5, false, 127}}});
    writer.addMultisample({"Sine Pad", {{2, 69, 0, true, 127}}});
    return writer;
}

std::vector<int32_t> TinyBankSamples(int sample) {
    const auto& values = sample == 0 ? kValues16 : sample == 1 ? kValues8 : kValues24;
    // The shift moves each width to the top of 32 bits, so the 8-bit value 127 becomes 0x7F000000.
    // It is done unsigned so that negative values keep their bit pattern.
    const int shift = sample == 0 ? 16 : sample == 1 ? 24 : 8;
    std::vector<int32_t> out;
    for (int32_t v : values) out.push_back(int32_t(uint32_t(v) << shift));
    return out;
}

std::vector<uint8_t> DamagedMetaData(Damage damage) {
    const FeldaneBankWriter writer = TinyBank();
    std::vector<uint8_t> bytes = writer.metaData();
    uint8_t* counts = bytes.data() + sizeof kSignature + 2;
    const size_t zonesAt = kHeaderSize + 2 * kMultisampleRecordSize;
    switch (damage) {
    case Damage::Version2:
        return writer.metaData(2);
    case Damage::BadSignature:
        bytes[0] = 'X';
        break;
    case Damage::CutInCounts:
        // Twenty bytes leave room for five of the 4-byte counts.
        bytes.resize(sizeof kSignature + 2 + 20);
        break;
    case Damage::CutInRecords:
        bytes.resize(bytes.size() - 7);
        break;
    case Damage::CountsBeyondFile:
        PutU32(counts + 4 * kCountA, 0x40000000u); // a gigabyte of values
        break;
    case Damage::ZoneOutOfRange:
        // The second multisample starts at zone 2, so nine zones run past the three that exist.
        bytes[kHeaderSize + kMultisampleRecordSize + MultisampleRecord::kZoneCount] = 9;
        break;
    case Damage::SampleOutOfRange:
        // The bank's samples are 0 to 2, so 3 is the first index out of range.
        PutU16(bytes.data() + zonesAt + ZoneRecord::kSampleIndex, 3);
        break;
    }
    return bytes;
}

bool WriteBankWithDamagedSampleFiles(const std::string& folder) {
    FeldaneBankWriter writer = TinyBank();
    if (!writer.write(folder)) return false;
    std::vector<uint8_t> meta = writer.metaData();
    // Block records close the metadata, one for each of the three samples, so they can be found by
    // counting back from the end.
    const size_t blocksAt = meta.size() - 3 * kBlockRecordSize;
    PutU32(meta.data() + blocksAt + BlockRecord::kOffset, 0xFFFFFFF0u);       // block 0: past the end
    meta[blocksAt + kBlockRecordSize + BlockRecord::kFileNumber] = 7;            // block 1: no such file
    PutU32(meta.data() + blocksAt + 2 * kBlockRecordSize + BlockRecord::kSampleCount, 1000); // block 2: too long
    std::error_code error;
    // A file left in the folder by an earlier run would make block 1 readable.
    std::filesystem::remove(folder + "/" + SampleFileName(7), error);
    return FeldaneBankWriter::writeFile(folder + "/" + kMetaDataFileName, meta);
}

} // namespace Clarent::feldane::fixtures
