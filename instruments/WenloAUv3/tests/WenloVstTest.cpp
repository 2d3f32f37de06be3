// The Wenlo instrument class: its identity ("WENL", "Brasko"), its chunks (byte for byte,
// migrated when older, refused without a change when damaged or another instrument's),
// the chord memory it saves, and VPM heard through the whole instrument in long blocks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "WenloAUv3/WenloVst.h"

namespace {

using velmar::sorvik::plugin::hespa::HespaVst;
using velmar::sorvik::plugin::synth::ChunkCode;
using velmar::sorvik::plugin::wenlo::WenloVst;
using C = velmar::sorvik::plugin::synth::SynthBankChunk;
using Bytes = std::vector<uint8_t>;

constexpr double kVstRate = 44100.0;

Bytes chunkOf(HespaVst& vst, bool preset = false) {
    void* data = nullptr;
    const int32_t size = vst.getChunk(&data, preset);
    const auto* bytes = static_cast<const uint8_t*>(data);
    return Bytes(bytes, bytes + size);
}

void send(WenloVst& vst, uint8_t status, uint8_t data1, uint8_t data2) {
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

std::vector<float> render(WenloVst& vst, int frames, int block) {
    std::vector<float> left(static_cast<size_t>(frames));
    std::vector<float> right(static_cast<size_t>(frames));
    for (int at = 0; at < frames; at += block) {
        const int n = std::min(block, frames - at);
        float* outs[2] = {left.data() + at, right.data() + at};
        vst.processReplacing(nullptr, outs, n);
    }
    return left;
}

std::complex<double> vstComponent(const std::vector<float>& x, size_t start, size_t n, double f) {
    std::complex<double> sum;
    for (size_t i = 0; i < n; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(n));
        sum += double(x[start + i]) * w *
               std::polar(1.0, -2.0 * std::numbers::pi * f * double(start + i) / kVstRate);
    }
    return sum;
}

double vstFrequency(const std::vector<float>& x, double f0) {
    const size_t n = 8192;
    const size_t start = size_t(0.2 * kVstRate);
    const double advance = std::arg(vstComponent(x, start + n, n, f0) / vstComponent(x, start, n, f0));
    return f0 + advance * kVstRate / (2.0 * std::numbers::pi * double(n));
}

class WenloVstTest : public ::testing::Test {
protected:
    void SetUp() override { vst = std::make_unique<WenloVst>(nullptr); }
    // Normalised value of an integer program row.
    static float step(int row, int value) {
        const auto d = WenloVst::ProgRow(row);
        return (float(value) - d.min) / (d.max - d.min);
    }
    std::unique_ptr<WenloVst> vst;
};

TEST_F(WenloVstTest, IdentityAndProductStrings) {
    EXPECT_EQ(uint32_t(vst->getAeffect()->uniqueID), ChunkCode("WENL"));
    EXPECT_EQ(vst->InstrumentCode(), ChunkCode("WENL"));
    EXPECT_EQ(vst->getAeffect()->numInputs, 0);
    EXPECT_EQ(vst->getAeffect()->numOutputs, 2);
    char text[64] = {};
    EXPECT_TRUE(vst->getEffectName(text));
    EXPECT_STREQ(text, "Brasko");
    EXPECT_TRUE(vst->getProductString(text));
    EXPECT_STREQ(text, "Brasko");
    EXPECT_TRUE(vst->getVendorString(text));
    EXPECT_STREQ(text, "VELMAR");
    EXPECT_EQ(vst->getVendorVersion(), 1);
    // The program chunk: the edit buffer behind an "fxp " header with the Wenlo code.
    const Bytes program = chunkOf(*vst, true);
    ASSERT_EQ(program.size(), C::kProgramSize);
    EXPECT_EQ(uint32_t(C::ReadI32(&program[0])), 0x66787020u);
    EXPECT_EQ(C::ReadI32(&program[4]), 1432);
    EXPECT_EQ(uint32_t(C::ReadI32(&program[16])), ChunkCode("WENL"));
}

TEST_F(WenloVstTest, ChunkIsWenlAndRoundTripsByteForByte) {
    vst->setProgram(5);
    vst->setParameter(6, step(6, 3)); // VCO 2 harmonic 3
    vst->SetProgramName("Harmonic Three");
    vst->WriteProgram(0, 5);
    vst->setParameter(7, 0.3f);
    vst->setParameter(109, 3.0f / 22.0f);
    const Bytes first = chunkOf(*vst);
    ASSERT_GT(first.size(), 32u);
    EXPECT_EQ(uint32_t(C::ReadI32(&first[0])), 0x66786220u); // "fxb "
    EXPECT_EQ(uint32_t(C::ReadI32(&first[16])), ChunkCode("WENL"));
    EXPECT_EQ(C::ReadI32(&first[12]) & 1, 1);
    EXPECT_EQ(C::ReadI32(&first[4]), int32_t(first.size()) - 8);
    EXPECT_EQ(chunkOf(*vst), first);

    WenloVst other(nullptr);
    ASSERT_EQ(other.setChunk(const_cast<uint8_t*>(first.data()), int32_t(first.size()), false), 0);
    EXPECT_EQ(other.GetCurrentProgram(), 5);
    EXPECT_FLOAT_EQ(other.getParameter(6), step(6, 3));
    EXPECT_FLOAT_EQ(other.getParameter(7), 0.3f);
    EXPECT_FLOAT_EQ(other.getParameter(109), 3.0f / 22.0f);
    EXPECT_EQ(C::ReadI32(other.AllData() + C::kDataVersionOffset), 1538);
    EXPECT_EQ(chunkOf(other), first);
}

TEST_F(WenloVstTest, OlderChunkIsMigratedAndDamagedOrForeignOnesChangeNothing) {
    vst->Chunk().SetChunkBufferLimit(0); // uncompressed chunks, easy to edit
    Bytes block = chunkOf(*vst);
    ASSERT_EQ(block.size(), C::kBlockSize);
    EXPECT_EQ(uint32_t(C::ReadI32(&block[16])), ChunkCode("WENL"));
    C::WriteI32(&block[C::kDataVersionOffset], 1536);
    C::WriteF32(&block[C::kEditBuffer + C::kProgParams + 4 * 101], 0.5f);
    C::WriteF32(&block[C::kEditBuffer + C::kProgParams + 4 * 105], 0.0f);

    WenloVst other(nullptr);
    other.setParameter(30, 0.3f);
    const Bytes before(other.AllData(), other.AllData() + C::kBlockSize);
    HespaVst hespa(nullptr);
    const Bytes foreign = chunkOf(hespa);
    Bytes garbage(block.begin(), block.begin() + 32);
    C::WriteI32(&garbage[12], 1); // "compressed", but no zlib stream follows
    garbage.resize(4096, 0x5A);
    const std::vector<Bytes> refused = {foreign, garbage, Bytes(block.begin(), block.begin() + 31),
                                        Bytes(block.begin(), block.begin() + C::kBlockSize / 2)};
    for (const Bytes& bad : refused) {
        EXPECT_FALSE(other.SetChunkAllData(bad.data(), bad.size())) << bad.size();
        EXPECT_EQ(std::memcmp(other.AllData(), before.data(), C::kBlockSize), 0) << bad.size();
    }
    EXPECT_FLOAT_EQ(other.getParameter(30), 0.3f);

    ASSERT_TRUE(other.SetChunkAllData(block.data(), block.size()));
    EXPECT_FLOAT_EQ(other.getParameter(101), 0.4f); // the older VCF Type order: HPF
    EXPECT_FLOAT_EQ(other.getParameter(105), 0.5f);
    chunkOf(other); // saved again at the current data version
    EXPECT_EQ(C::ReadI32(other.AllData() + C::kDataVersionOffset), 1538);
}

// A chord taken from the keys held is saved with the program and marks it modified.
TEST_F(WenloVstTest, ChunkCarriesAChordCapturedFromTheKeys) {
    render(*vst, 256, 256);
    for (uint8_t note : {57, 60, 64})
        send(*vst, 0x90, note, 100);
    render(*vst, 256, 256);
    vst->setParameter(58, step(58, 0)); // POLY to CHORD MEMORY with the keys down
    render(*vst, 256, 256);
    const Bytes chunk = chunkOf(*vst);
    EXPECT_TRUE(vst->IsEdited());
    const uint8_t* chord = vst->AllData() + C::kEditBuffer + C::kProgChordMemory;
    for (int note = 0; note < 128; ++note)
        EXPECT_EQ(int(int8_t(chord[note])), note == 57 || note == 60 || note == 64 ? 100 : 0) << note;
}

// VPM through tone generator, limiter, both effect slots and the output stage, rendered in
// pieces longer than the 2,048-frame block: in tune, within range, the modulator heard.
TEST_F(WenloVstTest, VpmPairPlaysInTuneThroughTheWholeInstrumentInLongBlocks) {
    vst->setParameter(36, 1.0f);        // VCO Modulation
    vst->setParameter(37, step(37, 3)); // VPM
    vst->setParameter(1, step(1, 4));   // sine carrier
    vst->setParameter(5, step(5, 4));   // sine modulator
    vst->setParameter(6, step(6, 2));   // at twice the carrier
    vst->setParameter(7, 0.15f);        // depth
    for (int row : {11, 15})
        vst->setParameter(row, 0.0f);
    render(*vst, 2048, 2048);
    send(*vst, 0x90, 57, 100);
    const std::vector<float> x = render(*vst, int(0.7 * kVstRate), 3000);
    float peak = 0.0f;
    for (float v : x) {
        ASSERT_TRUE(std::isfinite(v));
        peak = std::max(peak, std::fabs(v));
    }
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, 1.0f);
    EXPECT_NEAR(vstFrequency(x, 220.0), 220.0, 0.5);
    const size_t start = size_t(0.2 * kVstRate);
    const double fundamental = std::abs(vstComponent(x, start, 8192, 220.0));
    EXPECT_GT(std::abs(vstComponent(x, start, 8192, 660.0)), 0.1 * fundamental);
    EXPECT_LT(std::abs(vstComponent(x, start, 8192, 440.0)), 0.02 * fundamental);
}

} // namespace
