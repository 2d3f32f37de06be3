/*
 * Reads two binary tables into vectors at construction and turns a drum sample index into checked
 * start, end and rate values. The loaders take records as they stand; the checks happen in
 * Retriver::Set, which follows a drum sample to its sample-parameter records. A Retriver keeps a
 * pointer to the tables, so they must outlive its later Set calls.
 */
#include "plugin/synth/vstxsynth/Q53710DrumDrumsample.h"

#include <cstring>

#include "plugin/SorvikPath.h"

namespace velmar::sorvik::plugin::cadrix {

namespace {

// Bytes are widened to unsigned before the shift, so a high top byte is not shifted into a sign
// bit, and the host's byte order does not matter. 0x44, 0xAC, 0, 0 gives 44100.
int32_t readInt32(const uint8_t* bytes) {
    return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
}

} // namespace

Q53710DrumDrumsample::Q53710DrumDrumsample(const std::string& folder) : Q53710DrumDrumsample(folder, std::nullopt) {}

Q53710DrumDrumsample::Q53710DrumDrumsample(const std::string& folder, std::optional<uint64_t> poolWords)
    : folder_(folder), poolWords_(poolWords) {
    LoadDefaultSampleParameters();
    LoadDefaultDrumsampleParameters();
    loaded_ = true;
}

std::string Q53710DrumDrumsample::pathOf(const std::string& fileName) const {
    using SorvikPath::Utility::Join;
    return Join(Join(SorvikPath::GetDirectoryForKey("kSorvikDirectory_Resource"), folder_), fileName);
}

void Q53710DrumDrumsample::LoadDefaultSampleParameters() {
    const std::vector<uint8_t> bytes = SorvikPath::Utility::ReadAll(pathOf(kSampleParameterFileName));
    // A 30-byte file gives two records; its last 6 bytes are dropped.
    for (size_t at = 0; at + kSampleParameterRecordSize <= bytes.size(); at += kSampleParameterRecordSize)
        sampleParameters_.push_back({readInt32(&bytes[at]), readInt32(&bytes[at + 4]), readInt32(&bytes[at + 8])});
}

void Q53710DrumDrumsample::LoadDefaultDrumsampleParameters() {
    const std::vector<uint8_t> bytes = SorvikPath::Utility::ReadAll(pathOf(kDrumsampleFileName));
    for (size_t at = 0; at + kDrumsampleRecordSize <= bytes.size(); at += kDrumsampleRecordSize) {
        // A name that fills all 12 bytes has no terminating zero, so its length has to be bounded.
        const char* name = reinterpret_cast<const char*>(&bytes[at + 4]);
        drumsamples_.push_back({std::string(name, strnlen(name, kNameSize)), readInt32(&bytes[at]),
                                readInt32(&bytes[at + 16]), readInt32(&bytes[at + 20])});
    }
}

void Q53710DrumDrumsample::loadIfNeeded_() {
    if (loaded_)
        return;
    // The loaders append, so without clearing, old records would stay and be counted along with
    // the new ones.
    sampleParameters_.clear();
    drumsamples_.clear();
    LoadDefaultSampleParameters();
    LoadDefaultDrumsampleParameters();
    loaded_ = true;
}

int32_t Q53710DrumDrumsample::GetNumberOfDrumsamples() {
    loadIfNeeded_();
    return int32_t(drumsamples_.size());
}

Q53710DrumDrumsample::Retriver::Retriver(Q53710DrumDrumsample& tables, int32_t index) : tables(&tables) { Set(index); }

void Q53710DrumDrumsample::Retriver::Set(int32_t index) {
    tables->loadIfNeeded_();
    const auto& parameters = tables->sampleParameters_;
    const auto& samples = tables->drumsamples_;
    // A run of words is usable when it is not empty, starts at 0 or later and, with a pool,
    // ends inside it; its rate must be one a voice can step through (no division by 0).
    auto run = [&](int32_t record) -> const SampleParameter* {
        if (record < 0 || size_t(record) >= parameters.size())
            return nullptr;
        const SampleParameter& p = parameters[size_t(record)];
        if (p.start < 0 || p.end < p.start || p.sampleRate < 1 || p.sampleRate > kMaximumSampleRate)
            return nullptr;
        // The end is inclusive: in a pool of 1000 words an end of 999 passes and 1000 fails. The
        // cast keeps the value because end is at least start, which is not negative here.
        if (tables->poolWords_ && uint64_t(p.end) >= *tables->poolWords_)
            return nullptr;
        return &p;
    };

    valid = index >= 0 && size_t(index) < samples.size();
    if (valid) {
        const Drumsample& sample = samples[size_t(index)];
        name = sample.name;
        channelMode = sample.channelMode;
        const SampleParameter* left = run(sample.leftIndex);
        // Stays null for a mode other than mono or stereo, which makes the lookup fail below.
        const SampleParameter* right = nullptr;
        if (channelMode == kStereo)
            right = run(sample.rightIndex);
        else if (channelMode == kMono)
            right = left;
        valid = left != nullptr && right != nullptr;
        if (valid) {
            leftStart = left->start;
            leftEnd = left->end;
            rightStart = right->start;
            rightEnd = right->end;
            sampleRate = left->sampleRate;
        }
    }
    if (!valid) {
        // A Retriver can be set again, so a failed lookup has to overwrite the offsets, rate and
        // name of the one before.
        leftStart = rightStart = leftEnd = rightEnd = 0;
        sampleRate = kDefaultSampleRate;
        name.clear();
    }
}

// Both ends count, so start 100 and end 199 give 100 frames. The 1 is added in unsigned because a
// run from 0 to 2147483647 would overflow int32_t.
uint32_t Q53710DrumDrumsample::Retriver::leftFrames() const { return valid ? uint32_t(leftEnd - leftStart) + 1 : 0; }

uint32_t Q53710DrumDrumsample::Retriver::rightFrames() const { return valid ? uint32_t(rightEnd - rightStart) + 1 : 0; }

} // namespace velmar::sorvik::plugin::cadrix
