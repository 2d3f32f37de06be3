/*
 * Converts the program image to and from its stored bytes field by field, so struct padding never
 * reaches the block. One part reader and one effect reader serve the three layouts. Reading picks
 * the layout by block size and version word together and fills only the record of that layout; the
 * caller learns from the version which one it got.
 */
#include "padengine/CorvoProgram.h"

#include "plugin/ByteReader.h"
#include "plugin/ByteWriter.h"

namespace velmar::sorvik::plugin::corvo {

namespace {

using velmar::pelk::ByteReader;
using velmar::pelk::ByteWriter;

// Writes 80 bytes: 8 for the sample, 24 for the next six fields, 4 for the repeat bytes and
// filler, 44 for the last eleven. The order must match readPart.
void writePart(ByteWriter& w, const Corvo_PartRecord& p) {
    w.writeU64(p.sample);
    w.writeI32(p.direction);
    w.writeF32(p.start);
    w.writeF32(p.end);
    w.writeI32(p.length);
    w.writeI32(p.mute);
    w.writeI32(p.triggerMode);
    w.writeU8(p.repeatType);
    w.writeU8(p.repeatSwitchOff);
    w.writeU8(0);
    w.writeU8(0);
    for (int32_t v : {p.exclusiveGroup, p.transpose, p.tune, p.attack, p.hold, p.decay, p.sustain, p.release,
                      p.level, p.pan, p.send})
        w.writeI32(v);
}

// The 80-byte record of versions 1 and 2, or (old) the 76-byte one of version 0.
void readPart(ByteReader& r, Corvo_PartRecord& p, bool old) {
    r.readU64(p.sample);
    r.readI32(p.direction);
    r.readF32(p.start);
    r.readF32(p.end);
    r.readI32(p.length);
    r.readI32(p.mute);
    r.readI32(p.triggerMode);
    // The old record lacks these four bytes, so the repeat fields keep the values p already has.
    if (!old) {
        r.readU8(p.repeatType);
        r.readU8(p.repeatSwitchOff);
        r.skip(2);
    }
    for (int32_t* v : {&p.exclusiveGroup, &p.transpose, &p.tune, &p.attack, &p.hold, &p.decay, &p.sustain,
                       &p.release, &p.level, &p.pan, &p.send})
        r.readI32(*v);
}

void readEffects(ByteReader& r, std::array<Corvo_EffectRecord, 4>& effects) {
    for (Corvo_EffectRecord& e : effects) {
        r.readI32(e.type);
        r.readI32(e.edit1);
        r.readI32(e.edit2);
    }
}

} // namespace

// 24 bytes of common values, 4 effects of 12 and 64 parts of 80 make 5192, plus 4 for the version.
std::vector<uint8_t> Corvo_Program::toBlock() const {
    ByteWriter w;
    w.writeU32(kVersion);
    for (int32_t v : {masterLevel, arpSwitch, arpMode, arpSpeed, bendRange, pitchBend})
        w.writeI32(v);
    for (const Corvo_EffectRecord& e : effects) {
        w.writeI32(e.type);
        w.writeI32(e.edit1);
        w.writeI32(e.edit2);
    }
    for (const Corvo_PartRecord& p : parts)
        writePart(w, p);
    return w.bytes();
}

// The records are meaningful only when this returns true; version may be set even for a refused
// block.
bool readProgramBlock(const void* data, unsigned long size, Corvo_Program& v2, Corvo_Program_V1& v1,
                      Corvo_Program_V0& v0, uint32_t& version) {
    if (!data)
        return false;
    ByteReader r(data, size);
    if (!r.readU32(version))
        return false;
    if (size == Corvo_Program::kBlockSize && version == 2) {
        for (int32_t* v :
             {&v2.masterLevel, &v2.arpSwitch, &v2.arpMode, &v2.arpSpeed, &v2.bendRange, &v2.pitchBend})
            r.readI32(*v);
        readEffects(r, v2.effects);
        for (Corvo_PartRecord& p : v2.parts)
            readPart(r, p, false);
        return r.ok();
    }
    if ((size == Corvo_Program_V1::kBlockSize && version == 1) ||
        (size == Corvo_Program_V0::kBlockSize && version == 0)) {
        const bool old = version == 0;
        auto& master = old ? v0.masterLevel : v1.masterLevel;
        auto& bend = old ? v0.bendRange : v1.bendRange;
        auto& effects = old ? v0.effects : v1.effects;
        auto& parts = old ? v0.parts : v1.parts;
        r.readI32(master);
        r.readI32(bend);
        // This word is passed over but counts in the size: 4 + 12 + 48 + 64 * 80 = 5184, or 4928
        // with parts of 76.
        r.skip(4);
        readEffects(r, effects);
        for (Corvo_PartRecord& p : parts)
            readPart(r, p, old);
        return r.ok();
    }
    return false;
}

} // namespace velmar::sorvik::plugin::corvo
