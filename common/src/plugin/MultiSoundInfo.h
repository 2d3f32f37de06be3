#pragma once

// One entry of a multisound master file: an 8-character name and a reference
// to the multisound's run of zone records in the sample parameter file.

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmar::pelk {
class ByteReader;
class ByteWriter;
} // namespace velmar::pelk

namespace velmar::sorvik::plugin::multisound {

// What the oscillators can hold: multisounds in a master file, zones per multisound,
// and frames of one multisound's distinct samples in an oscillator's PCM buffer.
constexpr int kMaxMultiSounds = 100;
constexpr int kMaxSamplesPerMultiSound = 100;
constexpr size_t kPCMBufferFrames = 51200;

struct MultiSoundInfo {
    static constexpr size_t kSize = 12;

    char name[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    // Bits 0-7: number of zones; bits 8-15: unused but kept; bits 16-31: first zone record.
    uint32_t sampleReference = 0;

    int sampleCount() const { return int(sampleReference & 0xFF); }
    int firstSample() const { return int(sampleReference >> 16); }
    std::string displayName() const { return std::string(name, sizeof(name)); }

    static uint32_t MakeReference(int firstSample, int sampleCount) {
        return uint32_t(firstSample) << 16 | (uint32_t(sampleCount) & 0xFF);
    }

    bool read(velmar::pelk::ByteReader& reader);
    void write(velmar::pelk::ByteWriter& writer) const;
};

} // namespace velmar::sorvik::plugin::multisound
