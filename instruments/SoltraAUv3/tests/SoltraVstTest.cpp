// The Soltra instrument class: its identity, its chunk (round trip, migration, damaged
// input), and its sound through the whole instrument whatever the block sizes and threads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "SoltraAUv3/SoltraVst.h"

namespace {

using velmar::sorvik::plugin::soltra::SoltraVst;
using velmar::sorvik::plugin::synth::ChunkCode;
using C = velmar::sorvik::plugin::synth::SynthBankChunk;
using Bytes = std::vector<uint8_t>;

// The tests here never set a sample rate, so the pitch check holds only while a new instance
// renders at this rate.
constexpr double kVstRate = 44100.0;

// Copies the bytes out of the memory getChunk points to, so a chunk can still be compared after
// later calls on the same instance. The false asks for the whole bank rather than a single
// program.
Bytes chunkOf(SoltraVst& vst) {
    void* data = nullptr;
    const int32_t size = vst.getChunk(&data, false);
    const auto* bytes = static_cast<const uint8_t*>(data);
    return Bytes(bytes, bytes + size);
}

// The event, its list and the VstEvents live in this stack frame, so their pointers are good only
// while processEvents runs.
void send(SoltraVst& vst, uint8_t status, uint8_t data1, uint8_t data2) {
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

struct VstStereo {
    std::vector<float> left, right;
};

// Renders `frames` in blocks whose sizes come from `block(i)`, each block run by `run`.
VstStereo render(
    SoltraVst& vst, int frames, const std::function<int(int)>& block,
    const std::function<void(const std::function<void()>&)>& run = [](const auto& f) { f(); }) {
    VstStereo out{std::vector<float>(size_t(frames)), std::vector<float>(size_t(frames))};
    // Each size from block(i) must be at least 1, or `at` stops advancing and the loop never ends.
    for (int at = 0, i = 0; at < frames; ++i) {
        // The last block is cut to fit: 22050 frames in blocks of 512 make 43 full blocks (22016
        // frames) and one of 34.
        const int n = std::min(block(i), frames - at);
        float* outs[2] = {out.left.data() + at, out.right.data() + at};
        // The lambda holds outs and n by reference, so `run` must have finished the block before
        // it returns.
        run([&] { vst.processReplacing(nullptr, outs, n); });
        at += n;
    }
    return out;
}

VstStereo render(SoltraVst& vst, int frames, int block = 512) {
    return render(vst, frames, [block](int) { return block; });
}

// Measures the phase at f0 in two windows n frames apart. Phases count from frame 0 of x, so a
// tone at exactly f0 shows no advance, while one at 441 Hz against 440 advances by 2 pi * 8192 /
// 44100 = 1.17 radians, which the last line turns back into +1 Hz.
double vstFrequency(const std::vector<float>& x, double f0) {
    auto component = [&](size_t start, size_t n) {
        std::complex<double> sum;
        for (size_t i = 0; i < n; ++i) {
            // A Hann window, which keeps the other partials of the note from leaking into the
            // measured one.
            const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(n));
            sum += double(x[start + i]) * w *
                   std::polar(1.0, -2.0 * std::numbers::pi * f0 * double(start + i) / kVstRate);
        }
        return sum;
    };
    // A longer n is finer but narrows the range: the phase wraps at half a turn, so only offsets
    // within 44100 / 16384 = 2.7 Hz of f0 are told apart. The two windows end at frame 8820 +
    // 16384 = 25204, and x must be at least that long.
    const size_t n = 8192;
    const size_t start = size_t(0.2 * kVstRate);
    const double advance = std::arg(component(start + n, n) / component(start, n));
    return f0 + advance * kVstRate / (2.0 * std::numbers::pi * double(n));
}

TEST(SoltraVst, IdentityAndNames) {
    SoltraVst vst(nullptr);
    EXPECT_EQ(vst.getAeffect()->uniqueID, int32_t(ChunkCode("SOLT")));
    EXPECT_EQ(vst.InstrumentCode(), ChunkCode("SOLT"));
    EXPECT_EQ(vst.getAeffect()->numParams, 147);
    EXPECT_EQ(vst.getAeffect()->numPrograms, 128);
    char text[64];
    // With no zero byte left in the buffer, the string compare passes only if the call writes its
    // own terminator.
    std::memset(text, 'x', sizeof text);
    EXPECT_TRUE(vst.getEffectName(text));
    EXPECT_STREQ(text, "Brasko");
    EXPECT_TRUE(vst.getProductString(text));
    EXPECT_STREQ(text, "Brasko");
    EXPECT_TRUE(vst.getVendorString(text));
    EXPECT_STREQ(text, "VELMAR");
    EXPECT_EQ(vst.getVendorVersion(), 1);
    // The Soltra tone generator plays: Unison Spread is its own.
    vst.setParameter(91, 0.7f);
    EXPECT_FLOAT_EQ(vst.TG().ProgParam(91).value, 0.7f);
}

TEST(SoltraVst, ChunkRoundTripsByteForByteBetweenInstances) {
    SoltraVst vst(nullptr);
    vst.setProgram(6);
    vst.setParameter(24, 0.25f);
    vst.SetProgramName("Round Trip");
    vst.WriteProgram(0, 6);
    // These two edits come after WriteProgram, so the round trip also has to carry changes made
    // since the last write.
    vst.setParameter(91, 0.9f);
    vst.setParameter(126, 3.0f / 22.0f);
    const Bytes first = chunkOf(vst);
    // An assertion, because the next line reads four bytes at offset 16.
    ASSERT_GT(first.size(), 32u);
    EXPECT_EQ(uint32_t(C::ReadI32(&first[16])), ChunkCode("SOLT"));
    // A second call with nothing changed must give the same bytes, so saving may not alter the
    // state it saves.
    EXPECT_EQ(chunkOf(vst), first);

    SoltraVst other(nullptr);
    ASSERT_EQ(other.setChunk(const_cast<uint8_t*>(first.data()), int32_t(first.size()), false), 0);
    EXPECT_EQ(other.GetCurrentProgram(), 6);
    EXPECT_FLOAT_EQ(other.getParameter(91), 0.9f);
    EXPECT_FLOAT_EQ(other.getParameter(126), 3.0f / 22.0f);
    EXPECT_FLOAT_EQ(other.TG().ProgParam(91).value, 0.9f);
    EXPECT_EQ(C::ReadI32(other.AllData() + C::kDataVersionOffset), 1538);
    EXPECT_EQ(chunkOf(other), first);
}

// Blocks of data version 1537 and lower are migrated (the bender row recentred; before
// 1537 "LPF12" inserted before the older filter types); 1538 is taken as it is. A block
// of another instrument, a short one and a damaged compressed one are refused and change
// nothing.
TEST(SoltraVst, OlderChunksAreMigratedAndDamagedOnesChangeNothing) {
    SoltraVst source(nullptr);
    source.Chunk().SetChunkBufferLimit(0); // uncompressed chunks, easy to edit
    const Bytes block = chunkOf(source);
    // Equal sizes show that the block is stored plain; the offsets written to below would mean
    // nothing in a compressed one.
    ASSERT_EQ(block.size(), C::kBlockSize);
    struct Case {
        int version;
        float bend, filterType;
    };
    // All three cases store the same 0.5 in row 101 and 0.0 in row 105, so only the version can
    // explain the results: 1536 changes both rows, 1537 only row 105, and 1538 neither.
    for (const Case c : {Case{1536, 0.5f, 0.4f}, Case{1537, 0.5f, 0.5f}, Case{1538, 0.0f, 0.5f}}) {
        Bytes old = block;
        C::WriteI32(&old[C::kDataVersionOffset], c.version);
        // Rows are 4-byte floats, so row 101 lies 404 bytes into the edit buffer's parameters.
        C::WriteF32(&old[C::kEditBuffer + C::kProgParams + 4 * 101], 0.5f);
        C::WriteF32(&old[C::kEditBuffer + C::kProgParams + 4 * 105], 0.0f);
        SoltraVst vst(nullptr);
        ASSERT_TRUE(vst.SetChunkAllData(old.data(), old.size())) << c.version;
        EXPECT_FLOAT_EQ(vst.getParameter(105), c.bend) << c.version;
        EXPECT_FLOAT_EQ(vst.getParameter(101), c.filterType) << c.version;
    }

    SoltraVst vst(nullptr);
    vst.setParameter(30, 0.3f);
    const Bytes before(vst.AllData(), vst.AllData() + C::kBlockSize);
    Bytes foreign = block;
    C::WriteI32(&foreign[16], int32_t(ChunkCode("HESP")));
    // This copy is a whole, valid block; what makes it fail below is the length of 31 passed with
    // it. It has to be taken before the limit is raised, while chunks are still plain.
    Bytes damaged = chunkOf(source);
    source.Chunk().SetChunkBufferLimit(SIZE_MAX);
    Bytes compressed = chunkOf(source);
    // Bit 0 of the word at byte 12 marks a compressed chunk. Without this check the overwrite
    // below might only test a plain block with odd contents.
    ASSERT_EQ(C::ReadI32(&compressed[12]) & 1, 1);
    // The first 40 bytes stay as they were, so the flag at 12 and the instrument code at 16 still
    // match and the refusal has to come from the data behind them.
    std::fill(compressed.begin() + 40, compressed.end(), uint8_t(0x5A));
    EXPECT_FALSE(vst.SetChunkAllData(foreign.data(), foreign.size()));
    EXPECT_FALSE(vst.SetChunkAllData(damaged.data(), 31));
    EXPECT_FALSE(vst.SetChunkAllData(compressed.data(), compressed.size()));
    EXPECT_EQ(std::memcmp(vst.AllData(), before.data(), C::kBlockSize), 0);
    EXPECT_FLOAT_EQ(vst.getParameter(30), 0.3f);
}

// A phrase with unison spread and both effect slots renders the same in 512-frame blocks,
// in blocks of 1 to 3 frames, in blocks above the 2,048-frame engine limit, and with
// every block handed to a new thread.
TEST(SoltraVst, SplitRendersAndThreadHandOversGiveTheSameSound) {
    // Every call starts from a new instance, so no renderer inherits voices or effect tails from
    // another. The notes are sent between two render calls, which puts them at frame 4410 whatever
    // the block sizes.
    auto phrase = [](const std::function<VstStereo(SoltraVst&, int)>& renderer) {
        SoltraVst vst(nullptr);
        vst.setParameter(89, 2.0f / 15.0f); // three voices a note
        vst.setParameter(91, 1.0f);
        vst.setParameter(109, 10.0f / 22.0f); // chorus
        vst.setParameter(126, 1.0f / 22.0f);  // reverb
        VstStereo out = renderer(vst, 4410);
        send(vst, 0x90, 57, 100);
        send(vst, 0x90, 64, 90);
        VstStereo played = renderer(vst, 22050);
        out.left.insert(out.left.end(), played.left.begin(), played.left.end());
        out.right.insert(out.right.end(), played.right.begin(), played.right.end());
        return out;
    };
    const VstStereo reference = phrase([](SoltraVst& vst, int frames) { return render(vst, frames, 512); });
    double energy = 0.0, spread = 0.0;
    for (size_t i = 0; i < reference.left.size(); ++i) {
        energy += double(reference.left[i]) * reference.left[i];
        spread += std::fabs(double(reference.left[i]) - reference.right[i]);
    }
    // Guards the comparison below: silent renders would all agree, and a result with equal
    // channels would not show that the spread is at work.
    ASSERT_GT(energy, 1.0);
    EXPECT_GT(spread, 10.0);

    const VstStereo tiny = phrase(
        [](SoltraVst& vst, int frames) { return render(vst, frames, [](int i) { return 1 + i % 3; }); });
    const VstStereo large = phrase([](SoltraVst& vst, int frames) { return render(vst, frames, 3000); });
    // Each thread is joined before the next block starts, so blocks never overlap; what this
    // catches is state tied to the thread that rendered the block before.
    const VstStereo threads = phrase([](SoltraVst& vst, int frames) {
        return render(
            vst, frames, [](int) { return 512; },
            [](const std::function<void()>& f) { std::thread(f).join(); });
    });
    for (const VstStereo* other : {&tiny, &large, &threads}) {
        ASSERT_EQ(other->left.size(), reference.left.size());
        float worst = 0.0f;
        for (size_t i = 0; i < reference.left.size(); ++i)
            worst = std::max({worst, std::fabs(reference.left[i] - other->left[i]),
                              std::fabs(reference.right[i] - other->right[i])});
        EXPECT_LT(worst, 1e-6f);
    }
}

// Note 69 through the whole instrument at 440 Hz with every filter type.
class SoltraVstFilterTypeTest : public testing::TestWithParam<int> {};

TEST_P(SoltraVstFilterTypeTest, Note69PlaysAt440Hz) {
    SoltraVst vst(nullptr);
    // The six types lie on steps of one fifth, so type 2 is set as 0.4 and type 5 as 1.0.
    vst.setParameter(101, float(GetParam()) / 5.0f);
    for (int row : {7, 11, 15})
        vst.setParameter(row, 0.0f);
    if (GetParam() == 2)
        vst.setParameter(24, 0.3f);
    else if (GetParam() == 3)
        vst.setParameter(24, 0.55f);
    render(vst, 256);
    send(vst, 0x90, 69, 100);
    // 26460 frames, enough for the 25204 that vstFrequency reads.
    const VstStereo x = render(vst, int(0.6 * kVstRate), 3000);
    double sum = 0.0;
    float peak = 0.0f;
    for (float v : x.left) {
        // Checked per sample because std::max(peak, NaN) returns peak, so a NaN would not show in
        // the peak.
        ASSERT_TRUE(std::isfinite(v));
        sum += double(v) * double(v);
        peak = std::max(peak, std::fabs(v));
    }
    // An RMS of 0.005 is about -46 dB, a floor that a filter type which mutes the note would miss.
    EXPECT_GT(std::sqrt(sum / double(x.left.size())), 0.005) << GetParam();
    EXPECT_LE(peak, 1.0f);
    EXPECT_NEAR(vstFrequency(x.left, 440.0), 440.0, 0.5) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Types, SoltraVstFilterTypeTest, testing::Values(0, 1, 2, 3, 4, 5));

} // namespace
