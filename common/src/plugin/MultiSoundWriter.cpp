/*
 * Collects multisounds in memory and encodes them as a bank's files. addMultiSound checks a whole
 * multisound before it changes the lists, then appends one master entry, its zone records and its
 * frames. A master entry thus refers to a run of records, and a record to a byte range of the PCM.
 * writeTo encodes the lists and writes the results one after another.
 */
#include "plugin/MultiSoundWriter.h"

#include <cstring>
#include <iostream>

#include "plugin/ByteWriter.h"
#include "plugin/SorvikPath.h"

namespace velmar::sorvik::plugin::multisound {

namespace {

// Returns false so that addMultiSound can report and fail in one statement.
bool refuse(const std::string& name, const std::string& why) {
    std::cerr << "multisound: \"" << name << "\" not added: " << why << "\n";
    return false;
}

} // namespace

bool MultiSoundWriter::addMultiSound(const std::string& name, const std::vector<Zone>& zones) {
    if (name.size() > sizeof(MultiSoundInfo::name))
        return refuse(name, "names have at most 8 characters");
    if (master_.size() >= size_t(kMaxMultiSounds))
        return refuse(name, "a bank holds at most " + std::to_string(kMaxMultiSounds) + " multisounds");
    if (zones.empty() || zones.size() > size_t(kMaxSamplesPerMultiSound))
        return refuse(name, "a multisound has 1 to " + std::to_string(kMaxSamplesPerMultiSound) + " zones");
    // The reference has 16 bits for the first record's index. With 65530 records stored, 6 more
    // zones fit and 7 are refused.
    if (samples_.size() + zones.size() > 0x10000)
        return refuse(name, "the sample parameter file would be too long to reference");
    uint64_t frames = 0;
    for (size_t i = 0; i < zones.size(); ++i) {
        if (zones[i].frames.empty())
            return refuse(name, "zone " + std::to_string(i) + " has no frames");
        if (i > 0 && zones[i].parameter.topKey < zones[i - 1].parameter.topKey)
            return refuse(name, "zones must ascend by top key");
        frames += zones[i].frames.size();
    }
    if (zones.back().parameter.topKey < 120)
        return refuse(name, "the last zone must cover key 120");
    if (frames > maxFrames_)
        return refuse(name, "the samples need more than " + std::to_string(maxFrames_) + " frames");
    // Record offsets count bytes, two per frame, hence the doubling.
    if ((pcm_.size() + frames) * 2 > UINT32_MAX)
        return refuse(name, "the sample data would outgrow 32-bit offsets");

    MultiSoundInfo info;
    // A shorter name keeps the trailing spaces of the default; no terminator is stored.
    std::memcpy(info.name, name.data(), name.size());
    // Must come before the records are appended, while the list's size is still the index of this
    // multisound's first record.
    info.sampleReference = MultiSoundInfo::MakeReference(int(samples_.size()), int(zones.size()));
    master_.push_back(info);
    for (const Zone& zone : zones) {
        SampleParameter record = zone.parameter;
        const size_t first = pcm_.size();
        // Inclusive index; the check for empty zones above keeps the subtraction from going below
        // first.
        const size_t last = first + zone.frames.size() - 1;
        pcm_.insert(pcm_.end(), zone.frames.begin(), zone.frames.end());
        record.start = uint32_t(first * 2);
        record.end = uint32_t(last * 2);
        // With 10 frames stored, a 5-frame zone looping at frame 2 has first 10 and last 14: start
        // is 20, end 28, loopStart 24, and frame 14 is overwritten with frame 12.
        if (zone.loopFrame >= 0 && first + size_t(zone.loopFrame) < last) {
            record.loopStart = uint32_t((first + size_t(zone.loopFrame)) * 2);
            pcm_[last] = pcm_[first + size_t(zone.loopFrame)];
        } else {
            // Without a loop, loopStart equals end and the last frame keeps its own value.
            record.loopStart = record.end;
        }
        samples_.push_back(record);
    }
    return true;
}

bool MultiSoundWriter::writeTo(const std::string& folder, const std::string& bankName) const {
    const struct {
        const char* suffix;
        std::vector<uint8_t> bytes;
    } files[] = {{"_mspara.bin.mod", EncodeMaster(master_)},
                 {"_smplpara.bin.mod", EncodeSampleParameters(samples_)},
                 {"_smpldata.bin.mod", EncodePCM(pcm_)}};
    // Stops at the first file that fails; files already written stay in place.
    for (const auto& file : files) {
        const std::string path = SorvikPath::Utility::Join(folder, bankName + file.suffix);
        if (!SorvikPath::Utility::WriteAll(path, file.bytes.data(), file.bytes.size())) {
            std::cerr << "multisound: could not write " << path << "\n";
            return false;
        }
    }
    return true;
}

std::vector<uint8_t> MultiSoundWriter::EncodeMaster(std::span<const MultiSoundInfo> records) {
    velmar::pelk::ByteWriter writer;
    for (const auto& record : records)
        record.write(writer);
    return writer.take();
}

std::vector<uint8_t> MultiSoundWriter::EncodeSampleParameters(std::span<const SampleParameter> records) {
    velmar::pelk::ByteWriter writer;
    for (const auto& record : records)
        record.write(writer);
    return writer.take();
}

std::vector<uint8_t> MultiSoundWriter::EncodePCM(std::span<const int16_t> frames) {
    velmar::pelk::ByteWriter writer;
    for (int16_t frame : frames) {
        // Low byte first, whatever the host's byte order: -2 becomes 0xFFFE and is written as FE
        // FF.
        const auto bits = uint16_t(frame);
        writer.writeU8(uint8_t(bits & 0xFF));
        writer.writeU8(uint8_t(bits >> 8));
    }
    return writer.take();
}

} // namespace velmar::sorvik::plugin::multisound
