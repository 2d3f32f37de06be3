/*
 * Converts a master entry to and from its 12-byte file form, the 8 name bytes followed by the
 * 32-bit reference.
 */
#include "plugin/MultiSoundInfo.h"

#include "plugin/ByteReader.h"
#include "plugin/ByteWriter.h"

namespace velmar::sorvik::plugin::multisound {

static_assert(sizeof(MultiSoundInfo) == MultiSoundInfo::kSize);

bool MultiSoundInfo::read(velmar::pelk::ByteReader& reader) {
    // Decoding goes into a temporary, so input that ends early leaves this entry unchanged.
    MultiSoundInfo info;
    if (!reader.readBytes(info.name, sizeof(info.name)) || !reader.readU32(info.sampleReference))
        return false;
    *this = info;
    return true;
}

void MultiSoundInfo::write(velmar::pelk::ByteWriter& writer) const {
    writer.writeBytes(name, sizeof(name));
    writer.writeU32(sampleReference);
}

} // namespace velmar::sorvik::plugin::multisound
