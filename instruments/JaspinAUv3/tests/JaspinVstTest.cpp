// The Jaspin instrument class: its identity, the six positions of "Arp Range", the host
// parameter map, the PCM rows without a range, and its chunk ("JASP", data version 1540):
// byte-for-byte round trips, the "Arp Range" migration of older blocks, damaged chunks.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "JaspinAUv3/JaspinVst.h"
#include "PalvioAUv3/PalvioChunk.h"
#include "plugin/CParameter.h"

namespace {

using velmar::sorvik::plugin::jaspin::JaspinVst;
using velmar::sorvik::plugin::palvio::PalvioChunk;
using velmar::sorvik::plugin::palvio::PalvioVst;
using C = PalvioChunk;

// One number serves three uses: host index, program parameter index in the tone generator, and
// index into a program's float array, where it lands 240 bytes past `kProgParams`.
constexpr int kVstArpRange = 60;

// The bytes are copied out, so a result a test holds stays fixed while the same object saves or
// loads again. The `false` asks for the bank form rather than a single preset.
std::vector<uint8_t> chunkOf(PalvioVst& vst) {
    void* data = nullptr;
    const int32_t size = vst.getChunk(&data, false);
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
}

// A copy of the uncompressed block, used as a before and after picture of the state; comparing two
// of them catches a change in any byte, not just in the parameters a test knows about.
std::vector<uint8_t> blockOf(const PalvioVst& vst) {
    return std::vector<uint8_t>(vst.AllData(), vst.AllData() + C::kBlockSize);
}

float arpRangeAt(const uint8_t* block, size_t program) {
    return C::ReadF32(block + program + C::kProgParams + 4 * size_t(kVstArpRange));
}

// Plays one note-on at velocity 100 on the first channel and returns 8192 frames of the left
// channel; the right one is rendered but dropped. The note is never released, so use a fresh
// instance for each comparison.
std::vector<float> render(PalvioVst& vst, int note) {
    VstMidiEvent on;
    on.midiData[0] = 0x90;
    on.midiData[1] = uint8_t(note);
    on.midiData[2] = 100;
    VstEvent* list[1] = {&on};
    VstEvents events;
    events.numEvents = 1;
    events.events = list;
    vst.processEvents(&events);
    std::vector<float> l(8192), r(8192);
    float* outs[2] = {l.data(), r.data()};
    vst.processReplacing(nullptr, outs, 8192);
    return l;
}

TEST(JaspinVst, IdentityAndTheSixPositionsOfArpRange) {
    JaspinVst vst(nullptr);
    EXPECT_EQ(vst.getAeffect()->uniqueID, 0x4A415350); // "JASP"
    EXPECT_EQ(vst.getAeffect()->numParams, 121);
    char name[64] = {};
    vst.getEffectName(name);
    EXPECT_STREQ(name, "Jaspin");
    EXPECT_FLOAT_EQ(vst.GetParameterDescription(kVstArpRange)->max, 5.0f);
    const char* const texts[] = {"1 OCTAVE", "2 OCTAVE", "3 OCTAVE", "4 OCTAVE", "5 OCTAVE", "FULL"};
    for (int n = 0; n < 6; ++n) {
        // Six positions lie 1/5 apart, so n = 3 is sent as 0.6, must read back as position 3, show
        // "4 OCTAVE" and reach the tone generator as 4, one above the position.
        vst.setParameter(kVstArpRange, float(n) / 5.0f);
        EXPECT_EQ(vst.ConvertFloatToIntValue(0, kVstArpRange, vst.getParameter(kVstArpRange)), n);
        EXPECT_EQ(vst.GetParameterDisplay(kVstArpRange), texts[n]);
        EXPECT_EQ(vst.TG().ProgParam(kVstArpRange).intValue, n + 1) << "octaves of position " << n;
    }
}

// Host indices 109-116 always reach the effect slots; 57 ("Auto Damp Switch") and 117-120,
// which are not automatable, change nothing.
TEST(JaspinVst, HostIndicesDriveTheEffectSlotsAndSkipTheInertRows) {
    JaspinVst vst(nullptr);
    struct Case {
        int flat;
        float value;
        int slot, id, expected; // the slot's stored integer parameter
    };
    // Each value is the wanted integer divided by the top of its range: 13/29 must land on 13 and
    // 100/127 on 100. Four indices make up a slot, so 113 is the first parameter of slot 2 and 116
    // its fourth.
    const Case slots[] = {
        {109, 13.0f / 29.0f, 1, 0, 13}, // slot 1 type
        {110, 0.0f, 1, 1, 0},           // slot 1 switch
        {111, 100.0f / 127.0f, 1, 2, 100},
        {113, 24.0f / 29.0f, 2, 0, 24}, // slot 2 type
        {116, 7.0f / 127.0f, 2, 3, 7},
    };
    for (const Case& c : slots) {
        vst.setParameter(c.flat, c.value);
        EXPECT_EQ(vst.Effect(c.slot).getStoredParameter(c.id), c.expected) << c.flat;
        EXPECT_TRUE(vst.canParameterBeAutomated(c.flat));
    }
    // The picture is taken after the slot writes above, so the comparison at the end sees just
    // what the inert indices do. With 121 parameters the last valid index is 120; 121, 500 and -1
    // test the bounds.
    const std::vector<uint8_t> before = blockOf(vst);
    for (int flat : {57, 117, 118, 119, 120, 121, 500, -1}) {
        vst.setParameter(flat, 0.73f);
        EXPECT_FALSE(vst.canParameterBeAutomated(flat)) << flat;
    }
    EXPECT_EQ(blockOf(vst), before);
}

TEST(JaspinVst, PcmRowsHaveNoRangeAndNoSound) {
    JaspinVst plain(nullptr);
    JaspinVst pcm(nullptr);
    for (int row = 97; row <= 100; ++row) {
        const auto* d = pcm.GetParameterDescription(row);
        EXPECT_FLOAT_EQ(d->max, 0.0f);
        EXPECT_FLOAT_EQ(d->step, 0.0f);
        pcm.setParameter(row, 1.0f);
        EXPECT_EQ(pcm.GetParameterDisplay(row), "0");
    }
    // The samples are compared for exact equality, so this relies on two fresh instances rendering
    // the same note identically.
    EXPECT_EQ(render(pcm, 60), render(plain, 60));
}

TEST(JaspinVst, ChunkNamesJaspAndDataVersion1540AndRoundTripsByteForByte) {
    JaspinVst a(nullptr);
    a.setProgram(3);
    a.setParameter(24, 0.31f);
    a.setParameter(kVstArpRange, 0.6f);
    a.setParameter(109, 22.0f / 29.0f);
    a.setParameter(112, 0.5f);
    const std::vector<uint8_t> saved = chunkOf(a);
    ASSERT_GT(saved.size(), C::kHeaderSize);
    EXPECT_EQ(C::ReadI32(saved.data() + C::kHeaderCode), int32_t(0x4A415350));

    PalvioChunk reader(JaspinVst::kInstrumentCode, "test", JaspinVst::kDataVersion);
    const uint8_t* block = reader.Unpack(saved.data(), saved.size());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(C::ReadI32(block + C::kDataVersionOffset), 1540);

    JaspinVst b(nullptr);
    EXPECT_EQ(b.setChunk(const_cast<uint8_t*>(saved.data()), int32_t(saved.size()), false), 0);
    const std::vector<uint8_t> again = chunkOf(b);
    // A second codec does the second unpacking, so `block` from the first stays valid for the
    // comparison whatever buffer `Unpack` hands out.
    PalvioChunk second(JaspinVst::kInstrumentCode, "test", JaspinVst::kDataVersion);
    const uint8_t* restored = second.Unpack(again.data(), again.size());
    ASSERT_NE(restored, nullptr);
    // The unpacked blocks are compared first because a mismatch here names its offset; the
    // compressed chunks compared afterwards would show only that something differs.
    for (size_t at = 0; at < C::kBlockSize; ++at)
        ASSERT_EQ(restored[at], block[at]) << "block byte " << at;
    EXPECT_EQ(again, saved);
    EXPECT_EQ(b.GetCurrentProgram(), 3);
    EXPECT_FLOAT_EQ(b.getParameter(24), a.getParameter(24));
    // The stored 0.6 is position 3 of 0 to 5, which the tone generator holds as 4.
    EXPECT_EQ(b.TG().ProgParam(kVstArpRange).intValue, 4);
}

// Blocks of data version 1539 and lower stored "Arp Range" in three positions: 0.5 ("2
// OCTAVE") becomes 0.2 and 1 ("FULL") stays 1, in every bank and the program images; a
// block of 1540 loads as it is.
TEST(JaspinVst, OlderBlocksMoveArpRangeOntoItsSixPositions) {
    struct Case {
        int32_t version;
        float stored, loaded;
    };
    // The old middle position, 0.5, meant two octaves, which is now position 1 of 5, hence 0.2.
    // The 1540 row with 0.5 shows that the version decides, since the same stored value must then
    // stay as it is.
    const Case cases[] = {
        {1538, 0.5f, 0.2f}, {1539, 0.5f, 0.2f}, {1539, 1.0f, 1.0f},
        {1539, 0.0f, 0.0f}, {1540, 0.5f, 0.5f}, {1540, 0.6f, 0.6f},
    };
    JaspinVst source(nullptr);
    const std::vector<uint8_t> saved = chunkOf(source);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " value " << c.stored);
        PalvioChunk codec(JaspinVst::kInstrumentCode, "test", JaspinVst::kDataVersion);
        const uint8_t* unpacked = codec.Unpack(saved.data(), saved.size());
        ASSERT_NE(unpacked, nullptr);
        std::vector<uint8_t> block(unpacked, unpacked + C::kBlockSize);
        const size_t programs[] = {C::ProgramOffset(0, 0), C::ProgramOffset(3, 17), C::ProgramOffset(7, 127),
                                   C::kEditBuffer,         C::kSecondBuffer,        C::kCompareBuffer};
        for (size_t at : programs)
            C::WriteF32(block.data() + at + C::kProgParams + 4 * size_t(kVstArpRange), c.stored);
        // The saved block carries the current version, so it has to be overwritten before
        // `Compress`; otherwise no row would exercise the migration.
        C::WriteI32(block.data() + C::kDataVersionOffset, c.version);
        ASSERT_TRUE(codec.Compress(block.data(), block.size()));

        // Each case loads into a new instance, so a value left by the previous case cannot satisfy
        // the expectations.
        JaspinVst vst(nullptr);
        vst.setChunk(const_cast<uint8_t*>(codec.ChunkData()), int32_t(codec.ChunkSize()), false);
        for (size_t at :
             {C::ProgramOffset(0, 0), C::ProgramOffset(3, 17), C::ProgramOffset(7, 127), C::kEditBuffer})
            EXPECT_FLOAT_EQ(arpRangeAt(vst.AllData(), at), c.loaded) << "at " << at;
        EXPECT_FLOAT_EQ(vst.getParameter(kVstArpRange), c.loaded);
    }
}

TEST(JaspinVst, RefusedChunksLeaveTheStateUntouched) {
    JaspinVst vst(nullptr);
    vst.setParameter(24, 0.42f);
    const float cutoff = vst.getParameter(24);
    const std::vector<uint8_t> good = chunkOf(vst);
    const std::vector<uint8_t> before = blockOf(vst);

    PalvioVst palvio(nullptr);
    std::vector<uint8_t> flipped = good;
    // The header and the first 100 bytes after it stay intact, so the refusal has to come from the
    // payload. XOR with a nonzero mask is certain to alter each byte it touches.
    for (size_t i = C::kHeaderSize + 100; i < flipped.size(); i += 97)
        flipped[i] ^= 0x5A;
    std::vector<uint8_t> truncated(good.begin(), good.begin() + ptrdiff_t(good.size() / 2));
    std::vector<uint8_t> headerOnly(good.begin(), good.begin() + ptrdiff_t(C::kHeaderSize));
    std::vector<uint8_t> tiny(good.begin(), good.begin() + 10);
    const std::vector<uint8_t> damaged[] = {chunkOf(palvio), flipped, truncated, headerOnly, tiny};
    // The five chunks go into the same instance one after another, while `before` was taken once,
    // so a change made by an early one would also fail the later comparisons.
    for (const std::vector<uint8_t>& chunk : damaged) {
        std::vector<uint8_t> copy = chunk;
        vst.setChunk(copy.data(), int32_t(copy.size()), false);
        EXPECT_EQ(blockOf(vst), before) << "a chunk of " << chunk.size() << " bytes";
    }
    EXPECT_FLOAT_EQ(vst.getParameter(24), cutoff);
}

} // namespace
