/*
 * Assembles a bank from sample and multisample descriptions and serialises it as one metadata file
 * plus numbered sample files. Adding only stores the parts; the bytes are produced on request. The
 * metadata and the sample data are generated separately, yet both walk the samples in the order
 * they were added and use the same byte widths, which is what makes the block offsets match the
 * data.
 */
#include "FeldaneBankWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace Clarent::feldane {

int FeldaneBankWriter::addSample(const SampleSpec& sample) {
    samples_.push_back(sample);
    // The returned index is what a zone uses to name this sample.
    return int(samples_.size()) - 1;
}

void FeldaneBankWriter::addMultisample(const MultisampleSpec& multisample) {
    MultisampleRecord record;
    // A longer name is cut to the field, and one that fills it has no terminator.
    std::memcpy(record.bytes, multisample.name.data(), std::min(multisample.name.size(), MultisampleRecord::kNameSize));
    // Taken before this multisample's zones are appended, so the count so far is the index of its
    // first zone. After a multisample with two zones, the next one starts at 2.
    PutU16(record.bytes + MultisampleRecord::kFirstZone, uint16_t(zones_.size()));
    record.bytes[MultisampleRecord::kZoneCount] = uint8_t(multisample.zones.size());
    multisamples_.push_back(record);
    for (const ZoneSpec& z : multisample.zones) {
        ZoneRecord zone;
        PutU16(zone.bytes + ZoneRecord::kSampleIndex, uint16_t(z.sample));
        zone.bytes[ZoneRecord::kRootKey] = z.rootKey;
        // A negative tune is stored in two's complement, -5 as 251.
        zone.bytes[ZoneRecord::kFineTune] = uint8_t(z.fineTuneCents);
        zone.bytes[ZoneRecord::kFixedPitch] = z.fixedPitch ? 1 : 0;
        zone.bytes[ZoneRecord::kTopKey] = z.topKey;
        zones_.push_back(zone);
    }
}

std::map<int, std::vector<uint8_t>> FeldaneBankWriter::sampleFiles() const {
    std::map<int, std::vector<uint8_t>> files;
    for (const SampleSpec& s : samples_) {
        auto& file = files[s.fileNumber];
        if (file.empty()) file.assign(kSampleDataLead, 0); // the lead before the first block's data
        const uint32_t width = s.format == kFormat24 ? 3 : s.format == kFormat8 ? 1 : 2;
        // Values go out lowest byte first, cut to the format's width: -0x800000 in 24 bits becomes
        // 00 00 80.
        for (int32_t v : s.values)
            for (uint32_t b = 0; b < width; ++b) file.push_back(uint8_t(uint32_t(v) >> (8 * b)));
    }
    return files;
}

std::vector<uint8_t> FeldaneBankWriter::metaData(uint16_t version) const {
    // The header starts as zeros, so counts not set below read as 0.
    std::vector<uint8_t> out(kHeaderSize, 0);
    std::memcpy(out.data(), kSignature, sizeof kSignature);
    PutU16(out.data() + sizeof kSignature, version);
    uint8_t* counts = out.data() + sizeof kSignature + 2;
    PutU32(counts + 4 * kMultisampleCount, uint32_t(multisamples_.size()));
    PutU32(counts + 4 * kZoneCount, uint32_t(zones_.size()));
    PutU32(counts + 4 * kSampleCount, uint32_t(samples_.size()));
    // Each sample gets exactly one block, hence the same count twice.
    PutU32(counts + 4 * kBlockCount, uint32_t(samples_.size()));
    auto append = [&out](const uint8_t* bytes, size_t size) { out.insert(out.end(), bytes, bytes + size); };
    for (const auto& m : multisamples_) append(m.bytes, sizeof m.bytes);
    for (const auto& z : zones_) append(z.bytes, sizeof z.bytes);

    std::map<int, uint32_t> fileSizes; // where the next block of each file begins
    std::vector<BlockRecord> blocks;
    for (const SampleSpec& s : samples_) {
        SampleRecord record;
        for (size_t i = 0; i < s.startOffsets.size(); ++i)
            PutU32(record.bytes + SampleRecord::kStartOffsets + 4 * i, s.startOffsets[i]);
        PutU32(record.bytes + SampleRecord::kSampleRate, s.sampleRate);
        PutU16(record.bytes + SampleRecord::kTuning, uint16_t(s.tuningCents));
        PutU32(record.bytes + SampleRecord::kLoopStart, s.loopStart);
        PutU32(record.bytes + SampleRecord::kEnd, s.end);
        PutU32(record.bytes + SampleRecord::kPlayLoopStart, s.playLoopStart);
        PutU32(record.bytes + SampleRecord::kPlayEnd, s.playEnd);
        record.bytes[SampleRecord::kFlags] =
            uint8_t((s.loop ? SampleRecord::kLoopFlag : 0) | (s.gain ? SampleRecord::kGainFlag : 0));
        append(record.bytes, sizeof record.bytes);

        BlockRecord block;
        // This has to agree with the width used in sampleFiles, or later blocks in the same file
        // would point to the wrong bytes.
        const uint32_t width = s.format == kFormat24 ? 3 : s.format == kFormat8 ? 1 : 2;
        // A new file starts at 0 although its data follows the lead, so offsets are relative to
        // the end of the lead. Five 16-bit values put the next block of that file at 10.
        uint32_t& position = fileSizes[s.fileNumber];
        block.bytes[BlockRecord::kFileNumber] = s.fileNumber;
        PutU32(block.bytes + BlockRecord::kOffset, position);
        PutU32(block.bytes + BlockRecord::kSampleCount, uint32_t(s.values.size()));
        block.bytes[BlockRecord::kFormat] = s.format;
        position += uint32_t(s.values.size()) * width;
        // Blocks are held back because all sample records must come before the first block record.
        blocks.push_back(block);
    }
    for (const auto& b : blocks) append(b.bytes, sizeof b.bytes);
    return out;
}

bool FeldaneBankWriter::writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // If the file could not be opened, the stream is already in a failed state, the write does
    // nothing and this returns false.
    return bool(file);
}

bool FeldaneBankWriter::write(const std::string& folder) const {
    // The error is not checked here: a folder that could not be made shows up as a failed write on
    // the next line.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!writeFile(folder + "/" + kMetaDataFileName, metaData())) return false;
    // The first failure stops the loop, and files already written stay in the folder.
    for (const auto& [number, bytes] : sampleFiles())
        if (!writeFile(folder + "/" + SampleFileName(number), bytes)) return false;
    return true;
}

} // namespace Clarent::feldane
