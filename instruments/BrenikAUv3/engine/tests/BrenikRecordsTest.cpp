/*
 * Pins the binary layout of the performance, patch, oscillator and wave-sequence records, and the
 * helpers that build and read them. Expected images are written as hex text, turned into bytes and
 * compared with the raw memory of the records, so field order, padding and byte order all count.
 * The layout checks give the offsets that the image checks rely on. The remaining tests cover the
 * encodings of rates, banks and wave numbers, and the copy from a compact performance into a full
 * one.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "engine/BrenikRecords.h"

using namespace velmar::brenik;

namespace {

// Reads two digits at every third character, so bytes must be parted by exactly one space. This is
// why each literal that continues on another line ends with a space. The last byte needs no space
// after it, and text that is not hex makes std::stoi throw.
std::vector<uint8_t> hex(const std::string& text) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < text.size(); i += 3) out.push_back(uint8_t(std::stoi(text.substr(i, 2), nullptr, 16)));
    return out;
}

// Copies raw memory, so a range may run across several fields; the caller must keep offset + size
// inside the object.
std::vector<uint8_t> bytesOf(const void* p, size_t offset, size_t size) {
    const auto* b = static_cast<const uint8_t*>(p) + offset;
    return {b, b + size};
}

bool allZero(const void* p, size_t size) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < size; ++i)
        if (b[i]) return false;
    return true;
}

// The images byte for byte, as the records store them.
const std::string kTemplateHead =
    "49 6E 69 74 20 50 72 6F 67 72 61 6D 20 20 20 00 0A 0A 0A 0A 00 0C 00 0C 00 0C 00 0C 00 0C 00 0C 00 0C "
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "7F 7F 7F 7F 7F 7F 7F 7F 7F 7F 7F 00 04 00 07 00 05 00 09 00 00 00 00 00";
const std::string kTemplateOsc =
    "00 00 02 00 20 32 5B 00 00 00 00 05 00 08 0F 5B 00 00 00 00 00 00 02 00 00 1E 1E 0A 63 63 63 63 00 6E 00 1E "
    "1E 0A 63 63 63 63 00 00 00 00 00 FF 04 0A 05 00 14 06 00 05 00 7F 00 00 05 00 07 00 00 00 63 00 00 00 00 00 "
    "00 63 00 00 00 00 00 00 00 00 0F 00";
const std::string kPlaceholderOsc0 =
    "00 00 02 00 22 32 58 00 00 00 00 05 00 09 0F 5B 00 00 00 00 00 00 02 00 35 49 1E 0A 63 1D 00 00 00 7F 61 00 "
    "00 12 63 00 00 00 FF FF FF FF FF FF 04 14 05 00 14 06 7F 03 14 EE 00 00 05 00 07 00 59 00 03 63 00 00 00 00 "
    "00 63 00 00 00 00 00 00 00 00 0F 00";
const std::string kPlaceholderOsc2 =
    "00 00 02 00 23 32 58 00 00 00 00 05 00 08 0F 5B 00 00 00 00 00 00 02 00 35 49 1E 0A 63 1D 00 00 00 8E 4A 60 "
    "1E 0C 63 26 00 00 FF FF FF FF FF FF 04 14 05 00 14 06 7F 05 00 37 00 00 01 EC 07 00 59 00 57 00 00 00 00 00 "
    "00 63 00 00 00 00 00 00 00 00 00 00";

// Covers the whole patch without a gap: 90 bytes before the first oscillator, then for each
// oscillator 84 bytes up to its wave sequence and 2204 bytes that must be zero. That makes 90 + 4
// * (84 + 2204) = 9242, the size of the record.
void expectPatch(const tagPATCH_BRENIK& patch, const std::vector<uint8_t>& head, const std::string* oscs[4]) {
    EXPECT_EQ(bytesOf(&patch, 0, 90), head);
    for (int o = 0; o < 4; ++o) {
        // Adds the oscillator's index to a failure message, as the checks below are the same for
        // all four.
        SCOPED_TRACE(o);
        EXPECT_EQ(bytesOf(&patch.Osc[o], 0, 84), hex(*oscs[o]));
        EXPECT_TRUE(allZero(&patch.Osc[o].WaveSeq, sizeof(tagmvblockbrenik)));
    }
}

} // namespace

TEST(BrenikRecords, SizesAndOffsetsAreByteExact) {
    // The sizes add up only without padding: eight parts of 21 bytes from offset 37 end at 205,
    // and eight patches of 9242 bytes from there end at 74141. A field added, widened or moved
    // shifts everything behind it and breaks the stored images.
    EXPECT_EQ(sizeof(progbrenik), 74141u);
    EXPECT_EQ(sizeof(tagPATCH_BRENIK), 9242u);
    EXPECT_EQ(sizeof(INDIV_BRENIK), 2288u);
    EXPECT_EQ(sizeof(tagmvblockbrenik), 2204u);
    EXPECT_EQ(sizeof(BRENIK_WAVESEQ), 17u);
    EXPECT_EQ(sizeof(BRENIK_WAVESTEP), 17u);
    EXPECT_EQ(sizeof(partbrenik), 21u);
    EXPECT_EQ(offsetof(progbrenik, FxBlock), 16u);
    EXPECT_EQ(offsetof(progbrenik, Part), 37u);
    EXPECT_EQ(offsetof(progbrenik, Patch), 205u);
    EXPECT_EQ(offsetof(partbrenik, Delay), 16u);
    EXPECT_EQ(offsetof(partbrenik, Activity), 18u);
    const size_t osc[] = {90, 2378, 4666, 6954};
    // The oscillators lie back to back, each 2288 bytes after the one before: 90 + 2288 = 2378.
    for (int o = 0; o < 4; ++o) EXPECT_EQ(offsetof(tagPATCH_BRENIK, Osc) + o * sizeof(INDIV_BRENIK), osc[o]);
    EXPECT_EQ(offsetof(tagPATCH_BRENIK, MixTime), 20u);
    EXPECT_EQ(offsetof(tagPATCH_BRENIK, MixXSlope), 34u);
    EXPECT_EQ(offsetof(tagPATCH_BRENIK, MixYSlope), 50u);
    EXPECT_EQ(offsetof(tagPATCH_BRENIK, MixX), 66u);
    EXPECT_EQ(offsetof(tagPATCH_BRENIK, MixRepeats), 76u);
    EXPECT_EQ(offsetof(tagPATCH_BRENIK, Structure), 86u);
    EXPECT_EQ(offsetof(tagPATCH_BRENIK, OscFlags), 88u);
    EXPECT_EQ(offsetof(INDIV_BRENIK, WaveSlope), 5u);
    EXPECT_EQ(offsetof(INDIV_BRENIK, Lfo2Rate), 15u);
    EXPECT_EQ(offsetof(INDIV_BRENIK, Env1Rate), 24u);
    EXPECT_EQ(offsetof(INDIV_BRENIK, AmpEgRate), 34u);
    EXPECT_EQ(offsetof(INDIV_BRENIK, PitchMacroType), 42u);
    EXPECT_EQ(offsetof(INDIV_BRENIK, AmpMacroType), 44u);
    EXPECT_EQ(offsetof(INDIV_BRENIK, PitchWheelRange), 47u);
    EXPECT_EQ(offsetof(INDIV_BRENIK, FilterKbdAmt), 52u);
    EXPECT_EQ(offsetof(INDIV_BRENIK, AmpEgAmtVelAmt), 57u);
    EXPECT_EQ(offsetof(INDIV_BRENIK, PanKbdAmt), 64u);
    EXPECT_EQ(offsetof(INDIV_BRENIK, FilterCutoff), 66u);
    EXPECT_EQ(offsetof(INDIV_BRENIK, Env1RateVelAmt), 68u);
    EXPECT_EQ(offsetof(INDIV_BRENIK, Level), 73u);
    EXPECT_EQ(offsetof(INDIV_BRENIK, PatchOutput), 82u);
    EXPECT_EQ(offsetof(INDIV_BRENIK, WaveNumExt), 83u);
    EXPECT_EQ(offsetof(INDIV_BRENIK, WaveSeq), 84u);
    // The name follows the 17-byte header and 2176 bytes of steps, and fills the last 11 bytes of
    // the block.
    EXPECT_EQ(offsetof(tagmvblockbrenik, Name), 2193u);
    EXPECT_EQ(offsetof(BRENIK_WAVESEQ, ModulatedLength), 10u);
    EXPECT_EQ(offsetof(BRENIK_WAVESEQ, StepRatio), 16u);
    EXPECT_EQ(offsetof(BRENIK_WAVESTEP, WaveDuration), 12u);
    EXPECT_EQ(offsetof(BRENIK_WAVESTEP, WaveFeldaneStartOffset), 16u);
}

TEST(BrenikRecords, MultiByteFieldsAreBigEndian) {
    BRENIK_WAVESEQ header{};
    // Values go through set and get because the bytes are kept high byte first; 0x1234 must lie in
    // memory as 12 34 on a little-endian machine too.
    header.TotalTime.set(0x1234);
    header.ModulatedLength.set(-2);
    EXPECT_EQ(bytesOf(&header, 14, 2), hex("12 34"));
    EXPECT_EQ(bytesOf(&header, 10, 2), hex("FF FE"));
    EXPECT_EQ(header.ModulatedLength.get(), -2);
    tagPATCH_BRENIK patch{};
    // Slopes take four bytes from offset 34, so the second one lies at 38. A negative value also
    // checks that the sign survives the round trip.
    patch.MixXSlope[1].set(-1533916);
    EXPECT_EQ(bytesOf(&patch, 38, 4), hex("FF E8 98 24"));
    EXPECT_EQ(patch.MixXSlope[1].get(), -1533916);
}

TEST(BrenikRecords, InitProgramPatchMatchesItsImage) {
    const std::string* oscs[] = {&kTemplateOsc, &kTemplateOsc, &kTemplateOsc, &kTemplateOsc};
    expectPatch(InitProgramPatch(), hex(kTemplateHead), oscs);
    EXPECT_EQ(OscWaveNum(InitProgramPatch().Osc[0]), 32);
}

TEST(BrenikRecords, PlaceholderPatchMatchesItsImage) {
    std::vector<uint8_t> head = hex(kTemplateHead);
    const auto name = hex("4D 56 7F 45 50 69 61 6E 6F 7F 20 7F 7F 7F 7F 00");
    std::copy(name.begin(), name.end(), head.begin());
    head[86] = 1; // structure: oscillators 0 and 2
    std::string osc1 = kTemplateOsc, osc3 = kTemplateOsc;
    // Each byte takes three characters of text, so character 12 is byte 4, the low byte of the
    // wave number: 0x2E is the 46 and 0x30 the 48 expected at the end.
    osc1.replace(12, 2, "2E");
    osc3.replace(12, 2, "30");
    const std::string* oscs[] = {&kPlaceholderOsc0, &osc1, &kPlaceholderOsc2, &osc3};
    expectPatch(PlaceholderPatch(), head, oscs);
    EXPECT_EQ(OscWaveNum(PlaceholderPatch().Osc[1]), 46);
    EXPECT_EQ(OscWaveNum(PlaceholderPatch().Osc[3]), 48);
}

TEST(BrenikRecords, InitProgramPerformanceMatchesItsImage) {
    const progbrenik& p = InitProgramPerformance();
    // These 37 bytes are everything ahead of the first part: the 16-byte name and the effects
    // block.
    EXPECT_EQ(bytesOf(&p, 0, 37), hex("49 6E 69 74 20 50 72 6F 67 72 61 6D 20 20 20 00 82 02 BB 00 00 00 00 00 00 00 "
                                      "00 00 00 00 00 00 00 00 00 00 00"));
    for (int part = 0; part < 8; ++part)
        EXPECT_EQ(bytesOf(&p.Part[part], 0, 21),
                  hex("00 FF 63 32 36 00 7F 01 7F 00 00 00 00 00 00 00 00 00 00 00 00"));
    EXPECT_TRUE(allZero(p.Patch, sizeof p.Patch));
}

TEST(BrenikRecords, StoredPerformancePlaysBankZeroPatchZeroOnPartZero) {
    progbrenik p;
    // Fills the record with a pattern first, so that a byte the builder fails to write shows up in
    // the comparisons below.
    std::memset(&p, 0xAA, sizeof p);
    MakeInitStoredPerformance(p, PlaceholderPatch());
    EXPECT_EQ(bytesOf(&p, 0, 37), hex("49 6E 69 74 20 50 72 6F 67 72 61 6D 00 00 00 00 02 02 00 00 00 00 00 00 00 00 "
                                      "00 00 00 00 00 00 00 00 00 00 00"));
    // Part 0 is the one part with its Activity byte, at offset 18, set to 1.
    EXPECT_EQ(bytesOf(&p.Part[0], 0, 21), hex("07 00 63 68 F6 00 7F 00 7F 00 00 00 00 00 00 00 00 00 01 00 00"));
    for (int part = 1; part < 8; ++part)
        EXPECT_EQ(bytesOf(&p.Part[part], 0, 21), hex("00 FF 63 68 F6 00 7F 00 7F 00 00 00 00 00 00 00 00 00 00 00 00"));
    EXPECT_EQ(std::memcmp(&p.Patch[0], &PlaceholderPatch(), sizeof(tagPATCH_BRENIK)), 0);
    // Just the first patch is a copy of the argument; the other seven must have been cleared.
    EXPECT_TRUE(allZero(&p.Patch[1], 7 * sizeof(tagPATCH_BRENIK)));
    EXPECT_EQ(PartPatchBank(p.Part[0]), 0);
    EXPECT_EQ(PartPatchBank(p.Part[1]), 0); // code 0 with a valid mode is bank 0
}

TEST(BrenikRecords, InitWaveSequenceBlockHoldsOneLoopingStep) {
    const tagmvblockbrenik& b = InitWaveSeqBlock();
    // The header's TotalTime at byte 14 and the step's WaveDuration at byte 12 both hold 01 F4,
    // 500, so the total agrees with the single step.
    EXPECT_EQ(bytesOf(&b.Header, 0, 17), hex("00 01 00 01 00 00 7F 00 00 00 00 00 00 00 01 F4 02"));
    EXPECT_EQ(bytesOf(&b.Steps[1], 0, 17), hex("00 00 00 00 00 01 00 20 00 00 00 00 01 F4 63 7F 00"));
    // The name fills its 11 bytes with no terminator, so the length has to be given.
    EXPECT_EQ(std::string(b.Name, 11), "Init WaveSe");
    // Slot 0 counts as free as well, since the one step in use sits in slot 1.
    for (int slot = 0; slot < NUM_BRENIK_WAVESEQ_STEPS_BRENIK; ++slot)
        if (slot != 1) {
            EXPECT_EQ(b.Steps[slot].NextLink.get(), 0xFFFF) << slot; // free
        }
}

TEST(BrenikRecords, RateToTimeTable) {
    for (int rate = 0; rate <= 80; ++rate) EXPECT_EQ(MixRateToTime(rate), rate + 1);
    const int slow[] = {83, 85, 90, 95, 100, 110, 120, 130, 140, 150, 180, 210, 240, 270, 300, 400, 500, 600, 700};
    // Above rate 80 the times leave the straight line; entry i belongs to rate 81 + i, so the 19
    // values end at rate 99.
    for (int i = 0; i < 19; ++i) EXPECT_EQ(MixRateToTime(81 + i), slow[i]);
    // Rates outside 0 to 99 take the value of the nearer end.
    EXPECT_EQ(MixRateToTime(-3), 1);
    EXPECT_EQ(MixRateToTime(150), 700);
}

TEST(BrenikRecords, BankCodesAndWaveNumbers) {
    partbrenik part{};
    struct Case {
        uint8_t code, mode;
        int bank;
    } cases[] = {{0, 0xC0, 0}, {3, 0xC0, -1}, {6, 0xFF, -1}, {7, 0xC0, 0}, {10, 0xF6, 3}, {11, 0xC0, -1}, {8, 0x80, -1}};
    // Codes 7 and 10 give banks 0 and 3, code 0 also means bank 0, and 3, 6 and 11 have none. The
    // mode matters too: with 0x80 even code 8 gives -1.
    for (const Case& c : cases) {
        part.PatchBank = c.code, part.Mode = c.mode;
        EXPECT_EQ(PartPatchBank(part), c.bank) << int(c.code) << " " << int(c.mode);
    }
    EXPECT_EQ(OscWaveSeqBank(7), 0);
    EXPECT_EQ(OscWaveSeqBank(10), 3);
    // Unlike for a part, code 0 is no bank here, and the missing bank is reported as 0xFFFF, not
    // -1.
    EXPECT_EQ(OscWaveSeqBank(0), 0xFFFF);
    EXPECT_EQ(OscWaveSeqBank(11), 0xFFFF);

    INDIV_BRENIK osc{};
    osc.WaveNum.set(500);
    osc.WaveNumExt = 7;
    EXPECT_EQ(OscWaveNum(osc), 403); // 396 + extension

    BRENIK_WAVESTEP step{};
    // Wave 400 is not stored as such: the low ten bits hold 35 and the semitone byte holds 48,
    // while the bank code sits above the ten bits. Code that needs the real number or
    // transposition must therefore ask StepWaveNum and StepWaveSemi, which return 400 and -24.
    SetStepWave(step, 7, 400, -24);
    EXPECT_EQ(step.WaveBankNum.get() & 0x3FF, 35);
    EXPECT_EQ(step.WaveBankNum.get() >> 10, 7);
    EXPECT_EQ(uint8_t(step.WaveSemi), 48);
    EXPECT_EQ(StepWaveNum(step), 400);
    EXPECT_EQ(StepWaveSemi(step), -24);
    // Writes a low wave into the same step, which must leave nothing of the earlier encoding
    // behind.
    SetStepWave(step, 0, 32, 5);
    EXPECT_EQ(StepWaveNum(step), 32);
    EXPECT_EQ(StepWaveSemi(step), 5);
}

TEST(BrenikRecords, CompactCopyKeepsActivityReservedBytesAndPatches) {
    progbrenik p;
    MakeInitStoredPerformance(p, PlaceholderPatch());
    // Marks two places that the compact form has no room for, to see that the copy leaves them
    // alone.
    p.Part[2].Activity = 1;
    p.Part[2].Reserved[0] = 0x55;
    std::vector<uint8_t> compact(kCompactPerformanceSize, 0);
    std::memcpy(compact.data(), "Compact Perform", 15);
    // Compact parts also start at byte 37 but are 18 bytes apart instead of 21, which leaves out
    // Activity and the bytes after it. Byte 2 of a part is its level, so part 2 gets 10 + 2 = 12.
    for (int part = 0; part < 8; ++part) {
        compact[37 + 18 * part + 1] = part == 3 ? 0x80 : 5; // part 3 has no patch
        compact[37 + 18 * part + 2] = uint8_t(10 + part);
    }
    CopyCompactPerformance(p, compact.data());
    EXPECT_EQ(std::string(p.Name, 15), "Compact Perform");
    EXPECT_EQ(p.Part[2].Level, 12);
    EXPECT_EQ(p.Part[2].Activity, 1);
    EXPECT_EQ(p.Part[2].Reserved[0], 0x55);
    EXPECT_EQ(p.Part[3].Activity, 0);
    EXPECT_EQ(p.Part[1].Activity, 0); // inactive before, stays so
    EXPECT_EQ(std::memcmp(&p.Patch[0], &PlaceholderPatch(), sizeof(tagPATCH_BRENIK)), 0);
}
