/*
 * Converts a zone between its 24-byte file record and the struct, field by field in the same order
 * in both directions, and picks the zone for a note.
 */
#include "plugin/SampleParameter.h"

#include <bit>

#include "plugin/ByteReader.h"
#include "plugin/ByteWriter.h"

namespace velmar::sorvik::plugin::multisound {

// The fields add up to 24 bytes without padding; a new or wider field trips this check.
static_assert(sizeof(SampleParameter) == SampleParameter::kSize);

bool SampleParameter::read(velmar::pelk::ByteReader& reader) {
    SampleParameter p;
    uint8_t tune = 0;
    uint8_t level[2] = {0, 0};
    reader.readU8(p.topKey);
    reader.readU8(tune);
    reader.readBytes(p.unused1, sizeof(p.unused1));
    reader.readU8(p.rootKey);
    reader.readU8(p.rootFine);
    reader.readBytes(level, sizeof(level));
    reader.readBytes(p.unused2, sizeof(p.unused2));
    reader.readU32(p.start);
    reader.readU32(p.loopStart);
    reader.readU32(p.end);
    // One check covers all the reads above. The fields went into a local, so a short record leaves
    // this zone unchanged.
    if (!reader.ok())
        return false;
    p.loopTune = std::bit_cast<int8_t>(tune);
    // Low byte first: 0x00 0x80 gives 32768, about half gain.
    p.level = uint16_t(level[0] | level[1] << 8);
    *this = p;
    return true;
}

void SampleParameter::write(velmar::pelk::ByteWriter& writer) const {
    writer.writeU8(topKey);
    writer.writeU8(std::bit_cast<uint8_t>(loopTune));
    writer.writeBytes(unused1, sizeof(unused1));
    writer.writeU8(rootKey);
    writer.writeU8(rootFine);
    writer.writeU8(uint8_t(level & 0xFF));
    writer.writeU8(uint8_t(level >> 8));
    writer.writeBytes(unused2, sizeof(unused2));
    writer.writeU32(start);
    writer.writeU32(loopStart);
    writer.writeU32(end);
}

int SampleParameter::FindZone(std::span<const SampleParameter> zones, int note) {
    if (zones.empty())
        return -1;
    // With top keys 48, 60 and 72, note 60 plays zone 1, note 61 zone 2, and note 90 falls through
    // to the last.
    for (size_t i = 0; i < zones.size(); ++i)
        if (int(zones[i].topKey) >= note)
            return int(i);
    return int(zones.size() - 1);
}

} // namespace velmar::sorvik::plugin::multisound
