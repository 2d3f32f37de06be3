#pragma once

// Builds the three files of a multisound bank (master, sample parameters, PCM) from
// named multisounds with their zones and frames, within the limits the oscillators
// can hold.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "plugin/MultiSoundInfo.h"
#include "plugin/SampleParameter.h"

namespace velmar::sorvik::plugin::multisound {

class MultiSoundWriter {
public:
    // maxFramesPerMultiSound: the PCM one multisound may need, the frames of the buffer
    // that plays it (the family's oscillators hold kPCMBufferFrames).
    explicit MultiSoundWriter(size_t maxFramesPerMultiSound = kPCMBufferFrames)
        : maxFrames_(maxFramesPerMultiSound) {}

    struct Zone {
        // Keys, tuning and level; the offsets are filled in by the writer.
        SampleParameter parameter;
        // The sample's frames; the last one is where a loop wraps and is stored as a copy
        // of the loop-start frame.
        std::vector<int16_t> frames;
        // Frame index where the loop starts; no loop when negative or at the last frame.
        int loopFrame = -1;
    };

    // Appends a multisound of up to 100 zones in ascending order of top key, the last
    // covering key 120 or more. False (reported on stderr, nothing added) otherwise, or
    // when the name is longer than 8 characters or the bank or its data would overflow.
    bool addMultiSound(const std::string& name, const std::vector<Zone>& zones);

    const std::vector<MultiSoundInfo>& masterRecords() const { return master_; }
    const std::vector<SampleParameter>& sampleRecords() const { return samples_; }
    const std::vector<int16_t>& pcm() const { return pcm_; }

    // Writes <folder>/<bankName>_mspara.bin.mod, _smplpara.bin.mod and _smpldata.bin.mod.
    bool writeTo(const std::string& folder, const std::string& bankName) const;

    static std::vector<uint8_t> EncodeMaster(std::span<const MultiSoundInfo> records);
    static std::vector<uint8_t> EncodeSampleParameters(std::span<const SampleParameter> records);
    static std::vector<uint8_t> EncodePCM(std::span<const int16_t> frames);

private:
    size_t maxFrames_ = kPCMBufferFrames;
    std::vector<MultiSoundInfo> master_;
    std::vector<SampleParameter> samples_;
    std::vector<int16_t> pcm_;
};

} // namespace velmar::sorvik::plugin::multisound
