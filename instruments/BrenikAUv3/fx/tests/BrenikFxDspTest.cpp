/*
 * Checks what the effects share: parameter conversion and displays, level smoothing, timed events,
 * the flushing of tiny inputs and the work memory. Parameter changes set level targets in the work
 * memory, and rendering moves the levels towards them sample by sample while queued events take
 * effect at their frame offsets. An effect can run on memory handed to it from outside, which the
 * caller allocates and frees. The last test therefore runs all types on memory full of old data
 * and expects the same bits as on fresh memory.
 */
#include "fx/BrenikFxDsp.h"
#include "fx/BrenikFx.h"
#include "fx/BrenikFxREVDsp.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// The effect-level target T of the level target term t = (1 - 0.995) T + 0.01.
float levelTarget(BrenikFxDsp& fx) {
    // At full wet T = 0.998046875, so the stored term is 0.005 * 0.998046875 + 0.01, about
    // 0.01499, and this turns it back into T.
    return (fx.Ram()->common.afLevelTarget[0] - 0.01f) / (1.0f - 0.995f);
}

// The buffer starts empty, so a display that writes nothing also reads as an empty string.
std::string display(BrenikFxDsp& fx, int index, float value) {
    char text[64] = "";
    fx.GetParameterDisplay(index, text, value);
    return text;
}

} // namespace

TEST(BrenikFxDspTest, DryWetAndDModSlot0SetTheEffectLevelTarget) {
    BrenikFx000Dsp fx(nullptr, 16);
    // Targets are multiples of 1/512. Amount -15 with value 127 takes off 508/512, so full wet
    // falls from 511/512 to 3/512 = 0.005859375.
    const struct {
        int dryWet, src, amount, value;
        float target;
    } cases[] = {
        {35, 0, 0, 0, 0.23046875f},       {100, 0, 0, 0, 0.998046875f},     {0, 0, 0, 0, 0.0f},
        {100, 1, -15, 127, 0.005859375f}, {100, 0, -15, 127, 0.998046875f}, // source NONE contributes nothing
        {50, 3, 15, 127, 0.998046875f},                                     // clamped at 511/512
    };
    for (const auto& c : cases) {
        // RegulateParameter turns a step into the value that SetParameter takes. The modulation
        // source, amount and value are set after Dry/Wet, so the target must be worked out again
        // on each of these changes, not only when parameter 3 moves.
        fx.SetParameter(3, fx.RegulateParameter(3, c.dryWet), 0);
        fx.SetParameter(4, fx.RegulateParameter(4, c.src), 0);
        fx.SetParameter(5, fx.RegulateParameter(5, c.amount), 0);
        fx.SetParameter(6, fx.RegulateParameter(6, c.value), 0);
        EXPECT_NEAR(levelTarget(fx), c.target, 2e-6f) << c.dryWet << " " << c.src << " " << c.amount;
        // QuantizeParameter must lead back to the same step, including negative ones.
        EXPECT_EQ(fx.QuantizeParameter(5, fx.GetParameter(5)), c.amount);
    }
}

TEST(BrenikFxDspTest, DisplaysOfCommonParametersAndNumbers) {
    BrenikFx000Dsp fx(nullptr, 16);
    EXPECT_EQ(display(fx, 3, 0.0f), "DRY");
    EXPECT_EQ(display(fx, 3, 1.0f), "WET");
    EXPECT_EQ(display(fx, 3, fx.RegulateParameter(3, 30)), "70/30");
    EXPECT_EQ(display(fx, 2, 1.0f), "ON");
    EXPECT_EQ(display(fx, 4, fx.RegulateParameter(4, 12)), "WH+AT");
    EXPECT_EQ(display(fx, 5, 0.0f), "    -15");
    EXPECT_EQ(display(fx, 7, 0.5f), "");
    char text[32];
    const struct {
        int step;
        const char* text;
    } lfo[] = {{0, "FIXED"}, {1, "0.03"}, {100, "30.00"}, {101, " Huge!  "}, {-1, " Negative! "}};
    for (const auto& c : lfo) {
        BrenikFxDsp::LfoParamToString(c.step, text);
        EXPECT_STREQ(text, c.text) << c.step;
    }
    // Eight digits are the most that fit: 99999999 is printed and the next number becomes the
    // overflow text. Shorter numbers are padded on the left to seven characters.
    BrenikFxDsp::LongToString(100000000, text);
    EXPECT_STREQ(text, " Huge!  ");
    BrenikFxDsp::LongToString(99999999, text);
    EXPECT_STREQ(text, "99999999");
    BrenikFxDsp::LongToString(-5, text);
    EXPECT_STREQ(text, "     -5");
    fx.GetParameterName(3, text);
    EXPECT_STREQ(text, "Dry/Wet");
    fx.GetParameterName(8, text);
    EXPECT_STREQ(text, "(DMod2 Src)");
    fx.GetParameterDisplay(3, nullptr, 0.0f); // a null text is ignored
}

TEST(BrenikFxDspTest, DryOutTakesAbout920SamplesFromFullWetNeverLess) {
    BrenikFx001Dsp fx(nullptr, 16);
    fx.OnFxChanged();
    fx.SetParameter(3, 1.0f, 0);
    std::vector<float> l(64, 0.0f), r(64, 0.0f);
    float* io[2] = {l.data(), r.data()};
    for (int i = 0; i < 100; ++i)
        fx.ProcessReplacing(io, io, 64, 0);
    // 6400 frames at full wet bring the level to its ceiling of 511/512, the starting point for
    // the count that follows.
    ASSERT_NEAR(fx.EffectLevel(), 0.998046875f, 1e-5f);
    fx.DryOutEffect();
    EXPECT_TRUE(fx.IsDryOutPending());
    int samples = 0;
    // Calls of one frame make the count exact, and the limit of 5000 ends the loop if the level
    // never gets there. A decay of 0.995 per sample takes 0.998 to about 0.0099 in 920 samples.
    while (!fx.IsTimeToChangeEffect() && samples < 5000) {
        fx.ProcessReplacing(io, io, 1, 0);
        ++samples;
    }
    EXPECT_GE(samples, 915);
    EXPECT_LE(samples, 925);
    fx.OnFxChanged();
    EXPECT_FALSE(fx.IsDryOutPending());
}

TEST(BrenikFxDspTest, EventsApplyAtTheirOffsetAndAFullListDropsMore) {
    BrenikFx000Dsp fx(nullptr, 4);
    int32_t word = 0;
    for (int i = 1; i <= 5; ++i)
        fx.AddEventInt(i, &word, i);
    // The list was built for four events, so the fifth, at offset 5, is dropped and the earlier
    // ones stay.
    EXPECT_EQ(fx.PendingEventCount(), 4);
    // Offset 0 writes the word directly, which works even though the list is full.
    fx.AddEventInt(0, &word, 42); // at once
    EXPECT_EQ(word, 42);
    std::vector<float> a(8, 0.0f), b(8, 0.0f);
    float* io[2] = {a.data(), b.data()};
    // Three frames cover offsets 0 to 2, so the event at offset 3 has to wait.
    fx.ProcessReplacing(io, io, 3, 0); // applies the events at offsets 1 and 2
    EXPECT_EQ(word, 2);
    fx.Reset(); // applies the rest, then clears
    // The last value is 4 and not 5, which confirms that the fifth event was never queued.
    EXPECT_EQ(word, 4);
    EXPECT_EQ(fx.PendingEventCount(), 0);
}

TEST(BrenikFxDspTest, NoEffectFlushesTinyInputsInPlaceAndPassesTheRest) {
    BrenikFx000Dsp fx(nullptr, 4);
    // The flush limit lies between 4.0e-10, which becomes zero, and 1e-9, which passes unchanged.
    std::vector<float> l = {1e-10f, -1e-12f, 0.25f, -4.0e-10f}, r = {1e-38f, 0.5f, -1.0f, 1e-9f};
    // The outputs start at 9 so that a frame left unwritten would show.
    std::vector<float> ol(4, 9.0f), orr(4, 9.0f);
    float* in[2] = {l.data(), r.data()};
    float* out[2] = {ol.data(), orr.data()};
    fx.ProcessReplacing(in, out, 4, 0);
    EXPECT_EQ(l, (std::vector<float>{0.0f, 0.0f, 0.25f, 0.0f}));
    EXPECT_EQ(r, (std::vector<float>{0.0f, 0.5f, -1.0f, 1e-9f}));
    EXPECT_EQ(ol, l);
    EXPECT_EQ(orr, r);
    fx.Process(in, out, 4, 0);
    // Process adds to the output: 0.25 from the first call plus 0.25 gives 0.5.
    EXPECT_EQ(ol[2], 0.5f);
}

TEST(BrenikFxDspTest, WorkMemoryIsAlignedAndHoldsTheConstantsAndCommonImage) {
    tagBrenikFxDspRam* ram = BrenikFxDsp::AllocDspRam();
    ASSERT_NE(ram, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(ram) % 16, 0u);
    EXPECT_EQ(ram->afConstants[12][3], 0.998046875f);
    EXPECT_EQ(ram->afConstants[14][0], -0.966796875f);
    EXPECT_EQ(ram->common.fSampleRate, 44100.0f);
    EXPECT_EQ(ram->common.iBlockSize, 256);
    EXPECT_EQ(ram->common.afLevelCoeff[2], 0.995f);
    ram->effect[tagBrenikFxDspRam::kEffectBytes - 1] = 1; // the whole effect area is ours
    BrenikFxDsp::FreeDspRam(ram);
}

TEST(BrenikFxDspTest, ClearRamZeroesEveryWordAndWritesNoPageThatReadsZero) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t words = page / sizeof(float);
    // Four pages: 1 and 3 read +0 and refuse writes; the line starts inside page 0 and ends
    // inside page 3.
    void* p = mmap(nullptr, 4 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // Anonymous pages start as zeros, so only the words in dirt and the one before the line differ
    // from +0.
    ASSERT_NE(p, MAP_FAILED);
    auto* f = static_cast<float*>(p);
    const struct {
        size_t at;
        // These values are easy to miss in a test for zero: -0.0 compares equal to 0, 1e-40 is
        // subnormal, and NAN fails every ordered comparison. With 1024 words to a page they sit at
        // 5, 1023, 2048 and 3071, at the edges of the writable pages.
        float value;
    } dirt[] = {{5, 1.0f}, {words - 1, -0.0f}, {2 * words, 1e-40f}, {3 * words - 1, NAN}};
    for (const auto& d : dirt)
        f[d.at] = d.value;
    f[4] = 2.0f; // before the line
    // The protection comes after the dirt is written. From here on, a write to page 1 or 3 ends
    // the process, even if it only stores another zero.
    ASSERT_EQ(mprotect(f + words, page, PROT_READ), 0);
    ASSERT_EQ(mprotect(f + 3 * words, page, PROT_READ), 0);
    // The range runs from word 5 up to and including word 3 * words + 11, so it also reaches into
    // the protected page 3.
    BrenikFxDsp::ClearRam(f + 5, 3 * words + 7);
    for (size_t i = 5; i < 3 * words + 12; ++i)
        ASSERT_EQ(std::bit_cast<uint32_t>(f[i]), 0u) << i;
    EXPECT_EQ(f[4], 2.0f);
    munmap(p, 4 * page);
}

// A type switched in on work memory an earlier type left full renders as on fresh memory:
// what it reads it clears.
TEST(BrenikFxDspTest, EveryTypeStartedOnUsedWorkMemoryRendersAsOnFreshMemory) {
    constexpr int kBlock = 64, kBlocks = 64;
    std::vector<std::vector<float>> inBuf(8, std::vector<float>(kBlock)),
        outBuf(8, std::vector<float>(kBlock));
    float* in[8];
    float* out[8];
    for (int c = 0; c < 8; ++c) {
        in[c] = inBuf[size_t(c)].data();
        out[c] = outBuf[size_t(c)].data();
    }
    // Runs one type on the given memory and returns the bits of its first two outputs. The effect
    // is destroyed when the lambda returns, before the caller frees the memory.
    auto render = [&](int type, tagBrenikFxDspRam* ram) {
        std::unique_ptr<BrenikFxDsp> fx(CreateBrenikFxDsp(type, 0, ram, 1024));
        fx->SetRam(ram);
        fx->Reset();
        fx->OnFxChanged();
        fx->SetParameter(2, 1.0f, 0);
        for (int p = 3; p < 32; ++p)
            fx->SetParameter(p, fx->GetParameterDefault(p), 0);
        std::vector<uint32_t> bits;
        for (int b = 0; b < kBlocks; ++b) {
            for (int c = 0; c < 8; ++c)
                for (int n = 0; n < kBlock; ++n) {
                    const int t = b * kBlock + n;
                    // A burst of 64 frames starts every 1024 frames, with silence between. The
                    // 4096 frames hold four bursts, so delays and tails are heard as well as the
                    // direct sound.
                    in[c][n] = t % 1024 < 64 ? 0.5f * std::sin(0.05f * float(t) * float(c + 1)) : 0.0f;
                }
            fx->ProcessReplacing(in, out, kBlock, 0);
            for (int c = 0; c < 2; ++c)
                for (int n = 0; n < kBlock; ++n)
                    bits.push_back(std::bit_cast<uint32_t>(out[c][n]));
        }
        return bits;
    };
    tagBrenikFxDspRam* used = BrenikFxDsp::AllocDspRam();
    ASSERT_NE(used, nullptr);
    for (int type = 0; type < BrenikFx::kNumTypes; ++type) {
        tagBrenikFxDspRam* fresh = BrenikFxDsp::AllocDspRam();
        ASSERT_NE(fresh, nullptr);
        const std::vector<uint32_t> expected = render(type, fresh);
        BrenikFxDsp::FreeDspRam(fresh);
        // Each float of the effect area now reads as about 0.186, an ordinary finite value, so a
        // word that is read before it is cleared can change the output. The fill is repeated for
        // each type.
        std::memset(used->effect, 0x3e, tagBrenikFxDspRam::kEffectBytes);
        EXPECT_EQ(render(type, used), expected) << "type " << type;
    }
    BrenikFxDsp::FreeDspRam(used);
}
