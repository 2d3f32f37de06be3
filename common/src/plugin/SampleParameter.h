#pragma once

// One zone of a multisound: the keys it covers, its tuning and level, and where
// its frames lie. Offsets are bytes into the PCM file as stored; after loading
// into an oscillator's buffer they are frame positions in that buffer.

#include <cstddef>
#include <cstdint>
#include <span>

namespace velmar::pelk {
class ByteReader;
class ByteWriter;
} // namespace velmar::pelk

namespace velmar::sorvik::plugin::multisound {

struct SampleParameter {
    static constexpr size_t kSize = 24;

    uint8_t topKey = 60;         // highest note of the zone
    int8_t loopTune = 0;         // 1/127 semitone, applied while the loop plays
    uint8_t unused1[2] = {0, 0}; // kept so that files round-trip
    uint8_t rootKey = 60;        // note at which the sample sounds at its recorded pitch
    uint8_t rootFine = 0;        // 1/256 semitone above the root key
    uint16_t level = 0;          // linear gain x 65535
    uint8_t unused2[4] = {0, 0, 0, 0};
    uint32_t start = 0;
    uint32_t loopStart = 1;
    uint32_t end = 1; // last frame; where the loop wraps

    bool loops() const { return loopStart < end; }
    uint32_t frameCount() const { return (end - start) / 2 + 1; }
    // The offsets describe a sample that starts before it ends and loops inside itself.
    bool isConsistent() const { return start <= end && (!loops() || loopStart >= start); }

    bool read(velmar::pelk::ByteReader& reader);
    void write(velmar::pelk::ByteWriter& writer) const;

    // The zone that plays a note: the first, in record order, whose top key is at or
    // above it; notes above every zone play the last one. -1 for an empty list.
    static int FindZone(std::span<const SampleParameter> zones, int note);
};

} // namespace velmar::sorvik::plugin::multisound
