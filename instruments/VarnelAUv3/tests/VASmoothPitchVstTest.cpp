// The Varnel instrument class: the continuous VCO Semitone rows, its "VARN" chunk, the
// host tempo it hands on, and note 69 through the whole instrument.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "VarnelAUv3/VASmoothPitchVst.h"

namespace {

using velmar::quenrel::VASmoothPitchVst;
using velmar::sorvik::plugin::synth::ChunkCode;
using C = velmar::sorvik::plugin::synth::SynthBankChunk;
using Bytes = std::vector<uint8_t>;

// None of the tests sets a sample rate, so the pitch checks rely on a new instrument running at
// this one.
constexpr double kRate = 44100.0;

// Asks for the whole bank (false) and copies the bytes, so the result stays valid whatever the
// instrument does next.
Bytes varnelChunk(VASmoothPitchVst& vst) {
    void* data = nullptr;
    const int32_t size = vst.getChunk(&data, false);
    const auto* bytes = static_cast<const uint8_t*>(data);
    return Bytes(bytes, bytes + size);
}

// Sends a single event. It lives on the stack, which is enough only if processEvents is done with
// it on return.
void sendMidi(VASmoothPitchVst& vst, uint8_t status, uint8_t data1, uint8_t data2) {
    VstMidiEvent event;
    event.midiData[0] = status;
    event.midiData[1] = data1;
    event.midiData[2] = data2;
    VstEvent* list[1] = {&event};
    VstEvents events;
    events.numEvents = 1;
    events.events = list;
    vst.processEvents(&events);
}

// Renders in pieces of at most block frames, the last one shorter: 26460 frames in blocks of 3000
// end with a piece of 2460. The block must be above 0 or the loop would not advance.
std::vector<float> renderLeft(VASmoothPitchVst& vst, int frames, int block) {
    std::vector<float> left(static_cast<size_t>(frames));
    std::vector<float> right(static_cast<size_t>(frames));
    for (int at = 0; at < frames; at += block) {
        const int n = std::min(block, frames - at);
        float* outs[2] = {left.data() + at, right.data() + at};
        vst.processReplacing(nullptr, outs, n);
    }
    return left;
}

// Frequency near f0 from the phase advance of its component between two windows.
double frequencyNear(const std::vector<float>& x, double f0) {
    // The phase is counted from the start of x and not of the window, so a tone exactly at f0
    // shows the same phase in both windows. The Hann window keeps other partials from leaking in.
    auto component = [&](size_t start, size_t n) {
        std::complex<double> sum;
        for (size_t i = 0; i < n; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(n));
            sum += double(x[start + i]) * w *
                   std::polar(1.0, -2.0 * std::numbers::pi * f0 * double(start + i) / kRate);
        }
        return sum;
    };
    // The two windows end at sample 8820 + 2 * 8192 = 25204, so x has to be at least that long.
    const size_t n = 8192;
    const size_t start = size_t(0.2 * kRate);
    // The angle is only known within half a turn, so the true pitch must lie within 44100 / 16384,
    // about 2.7 Hz, of f0. A tone 0.5 Hz above f0 advances by about 0.58 radians.
    const double advance = std::arg(component(start + n, n) / component(start, n));
    return f0 + advance * kRate / (2.0 * std::numbers::pi * double(n));
}

class VASmoothPitchVstTest : public ::testing::Test {
protected:
    void SetUp() override { vst = std::make_unique<VASmoothPitchVst>(nullptr); }
    std::unique_ptr<VASmoothPitchVst> vst;
};

TEST_F(VASmoothPitchVstTest, VcoSemitoneRowsAreContinuousInHundredths) {
    struct Case {
        float value;
        int integer;
        const char* text;
    };
    // The integer counts hundredths of a semitone up from -24: 3.5 semitones down is 20.5 above
    // the bottom, hence 2050.
    const Case cases[] = {{0.5f, 2400, "+ 0.00"},
                          {0.0f, 0, "-24.00"},
                          {1.0f, 4800, "+24.00"},
                          {(24.0f - 3.5f) / 48.0f, 2050, "- 3.50"}};
    for (int row : {2, 6, 10, 14}) {
        EXPECT_EQ(vst->ProgRowDesc(row).format, 32) << row;
        for (const Case& c : cases) {
            vst->setParameter(row, c.value);
            EXPECT_EQ(vst->ConvertFloatToIntValue(0, row, c.value), c.integer) << row;
            EXPECT_EQ(vst->GetProgParameterDisplay(0, row), c.text) << row;
        }
        EXPECT_FLOAT_EQ(vst->ConvertIntToFloatValue(0, row, 2400), 0.5f);
        // 4801 is one past the last step and is held at the top of the range.
        EXPECT_FLOAT_EQ(vst->ConvertIntToFloatValue(0, row, 4801), 1.0f);
        // The step told to the host is a whole semitone, although the row itself resolves
        // hundredths.
        EXPECT_NEAR(vst->GetParameterDescription(row)->step, 1.0f / 48.0f, 1e-7f);
    }
    // Steps of a hundredth of a semitone, 4,801 of them.
    EXPECT_EQ(vst->ConvertFloatToIntValue(0, 2, 1.0f / 4800.0f), 1);
    // The other rows keep the family's description.
    EXPECT_EQ(vst->ProgRowDesc(3).format, VASmoothPitchVst::ProgRow(3).format);
}

TEST_F(VASmoothPitchVstTest, ChunkIsVarnAndRoundTripsByteForByte) {
    vst->setProgram(5);
    vst->setParameter(2, 0.61f);
    vst->SetProgramName("Glide Test");
    vst->WriteProgram(0, 5);
    // Edited after WriteProgram, so the chunk is taken with a change that was not written to
    // program 5.
    vst->setParameter(24, 0.3f);
    const Bytes first = varnelChunk(*vst);
    // Stops the test here if the chunk is too short for the header reads and the 32-byte copy
    // below.
    ASSERT_GT(first.size(), 32u);
    EXPECT_EQ(uint32_t(C::ReadI32(&first[16])), ChunkCode("VARN"));
    EXPECT_EQ(C::ReadI32(&first[12]) & 1, 1);
    // The length field leaves out the first 8 bytes, itself included.
    EXPECT_EQ(C::ReadI32(&first[4]), int32_t(first.size()) - 8);

    VASmoothPitchVst other(nullptr);
    ASSERT_TRUE(other.SetChunkAllData(first.data(), first.size()));
    EXPECT_EQ(other.GetCurrentProgram(), 5);
    // 0.61 is step 2928 of 4800; the tolerance is one such step.
    EXPECT_NEAR(other.getParameter(2), 0.61f, 1.0f / 4800.0f);
    EXPECT_EQ(C::ReadI32(other.AllData() + C::kDataVersionOffset), 1538);
    EXPECT_EQ(varnelChunk(other), first);

    // A Hespa chunk, or a compressed one that is no zlib stream, is refused and changes nothing.
    velmar::sorvik::plugin::hespa::HespaVst hespa(nullptr);
    void* hespaData = nullptr;
    const int32_t hespaSize = hespa.getChunk(&hespaData, false);
    // Keeps the real header with its "VARN" code, so the code alone cannot be the reason for
    // refusal.
    Bytes garbage(first.begin(), first.begin() + 32);
    garbage.resize(4096, 0x5A);
    // A copy, because AllData points at the live block and would otherwise be compared with
    // itself.
    const Bytes before(other.AllData(), other.AllData() + C::kBlockSize);
    EXPECT_FALSE(other.SetChunkAllData(hespaData, size_t(hespaSize)));
    EXPECT_FALSE(other.SetChunkAllData(garbage.data(), garbage.size()));
    EXPECT_EQ(std::memcmp(other.AllData(), before.data(), C::kBlockSize), 0);
}

TEST_F(VASmoothPitchVstTest, HostTempoIsClampedAndGivenToBothSlotsInTenths) {
    // Tempo sent, tempo kept and tenths given to the slots. 97.55 BPM is 975.5 tenths and must
    // arrive as 975, cut off and not rounded.
    const float cases[][3] = {{10.0f, 20.0f, 200.0f}, {500.0f, 400.0f, 4000.0f}, {97.55f, 97.55f, 975.0f}};
    for (const auto& c : cases) {
        vst->SetHostTempo(c[0]);
        EXPECT_FLOAT_EQ(vst->HostTempo(), c[1]);
        EXPECT_EQ(vst->Effect(1).getTempo(), int32_t(c[2]));
        EXPECT_EQ(vst->Effect(2).getTempo(), int32_t(c[2]));
    }
}

TEST_F(VASmoothPitchVstTest, Note69PlaysAt440HzAndASemitoneRowMovesItContinuously) {
    char name[64] = {};
    vst->getEffectName(name);
    EXPECT_STREQ(name, "Varnel");
    renderLeft(*vst, 256, 256);
    sendMidi(*vst, 0x90, 69, 100);
    const std::vector<float> x = renderLeft(*vst, int(0.6 * kRate), 3000); // pieces above 2,048 frames
    double sum = 0.0;
    float peak = 0.0f;
    for (float v : x) {
        // Checked for each sample because std::max would pass over a NaN and leave the peak
        // looking normal.
        ASSERT_TRUE(std::isfinite(v));
        sum += double(v) * double(v);
        peak = std::max(peak, std::fabs(v));
    }
    // Shows that the note really sounds before its pitch is measured.
    EXPECT_GT(std::sqrt(sum / double(x.size())), 0.01);
    EXPECT_LE(peak, 1.0f);
    EXPECT_NEAR(frequencyNear(x, 440.0), 440.0, 0.5);

    // Every VCO a quarter tone up: between the semitones a stepped row could give.
    sendMidi(*vst, 0x80, 69, 0);
    // Half a second for the first note to fade, so that it does not disturb the second
    // measurement.
    renderLeft(*vst, int(0.5 * kRate), 512);
    for (int row : {2, 6, 10, 14})
        vst->setParameter(row, (24.0f + 0.5f) / 48.0f);
    sendMidi(*vst, 0x90, 69, 100);
    const std::vector<float> y = renderLeft(*vst, int(0.6 * kRate), 512);
    // Half a semitone above 440 Hz is about 452.9 Hz. It also serves as the starting guess, as 440
    // would be too far off for frequencyNear.
    const double quarterUp = 440.0 * std::exp2(0.5 / 12.0);
    EXPECT_NEAR(frequencyNear(y, quarterUp), quarterUp, 0.5);
}

} // namespace
