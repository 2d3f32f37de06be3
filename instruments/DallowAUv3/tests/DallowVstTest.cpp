/*
 * Builds small sample banks on disk and checks how the plug-in handles them: the range of its PCM
 * parameter rows, and saving and loading its state as bank chunks. DallowBundle writes the bank
 * files and makes their folder the main bundle, so it has to exist before a DallowVst is
 * constructed. chunkOf takes a snapshot of a plug-in's state, and the round-trip test compares
 * snapshots of several instances byte for byte.
 */
#include "DallowAUv3/DallowVst.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "foundation/Bundle.h"
#include "plugin/MultiSoundWriter.h"

using namespace velmar::sorvik::plugin;
using dallow::DallowVst;
using multisound::MultiSoundWriter;
using palvio::PalvioChunk;
using palvio::PalvioVst;

namespace {

// Parameter index of the first PCM row under test; the tests reach two further rows as this index
// plus 1 and plus 2.
constexpr int kVstVco1Pcm = 97;

// A main bundle whose "Dallow" multisound files hold `sources` one-zone sources.
class DallowBundle {
public:
    // The files are written before setMain points at the folder. The main bundle is process-wide,
    // so each test sets its own before it creates a plug-in.
    explicit DallowBundle(int sources)
    {
        std::filesystem::create_directories(dir.path() + "/Resources");
        MultiSoundWriter writer;
        for (int s = 0; s < sources; ++s) {
            MultiSoundWriter::Zone zone;
            zone.parameter.topKey = 127;
            zone.parameter.level = 65535;
            // The first frame carries the source number, so sources differ: source 3 starts and
            // ends at 300. The bank of 40 peaks at 3900, well inside int16_t.
            zone.frames = {int16_t(100 * s), 3000, -3000, int16_t(100 * s)};
            zone.loopFrame = 0;
            EXPECT_TRUE(writer.addMultiSound("Src" + std::to_string(s), {zone}));
        }
        EXPECT_TRUE(writer.writeTo(dir.path() + "/Resources", "Dallow"));
        fnd::Bundle::setMain(dir.path());
    }

    // Tests declare the bundle before their plug-ins, so reverse destruction order keeps this
    // directory object alive until the plug-ins are gone.
    TempDir dir;
};

// Copies the bytes out, so a snapshot stays comparable whatever the plug-in does with its own
// buffer later. Passing false asks for the whole bank, not a single program.
std::vector<uint8_t> chunkOf(DallowVst& vst)
{
    void* data = nullptr;
    const int32_t size = vst.getChunk(&data, false);
    const auto* bytes = static_cast<const uint8_t*>(data);
    return {bytes, bytes + size};
}

TEST(DallowVst, PcmRowsCountTheBanksSources)
{
    DallowBundle bundle(40);
    DallowVst vst(nullptr);
    ASSERT_EQ(vst.TG().GetMultiSoundCount(), 40);
    EXPECT_EQ(vst.getAeffect()->uniqueID, int32_t(DallowVst::kInstrumentCode));

    // With 40 sources the row runs from 0 to 39. The half-way value lands on source 20 and reads
    // back as 20/39, about 0.513, because the stored integer decides and not the float that was
    // set.
    vst.setParameter(kVstVco1Pcm, 0.5f);
    EXPECT_EQ(vst.TG().ProgParam(kVstVco1Pcm).intValue, 20);
    EXPECT_EQ(vst.GetParameterDisplay(kVstVco1Pcm), "20");
    EXPECT_FLOAT_EQ(vst.getParameter(kVstVco1Pcm), 20.0f / 39.0f);

    // This call takes a source number, not a fraction; 45 lies past the last source and is held at
    // 39.
    vst.SetProgParameter(PalvioVst::kClassProgram, kVstVco1Pcm, 45, false);
    EXPECT_EQ(vst.TG().ProgParam(kVstVco1Pcm).intValue, 39);
    EXPECT_FLOAT_EQ(vst.getParameter(kVstVco1Pcm), 1.0f);
    EXPECT_EQ(vst.GetParameterDisplay(kVstVco1Pcm), "39");

    // The maximum is in source numbers, while the step is the normalized distance between two
    // neighbours.
    const auto* info = vst.GetParameterDescription(kVstVco1Pcm);
    EXPECT_FLOAT_EQ(info->max, 39.0f);
    EXPECT_FLOAT_EQ(info->step, 1.0f / 39.0f);
}

// With fewer than two sources a PCM row has the one value 0, whatever is asked of it.
TEST(DallowVst, FewerThanTwoSourcesKeepThePcmRowsAtZero)
{
    for (int sources : {0, 1}) {
        SCOPED_TRACE(sources);
        DallowBundle bundle(sources);
        DallowVst vst(nullptr);
        for (float value : {0.0f, 0.4f, 1.0f}) {
            vst.setParameter(kVstVco1Pcm + 1, value);
            EXPECT_EQ(vst.TG().ProgParam(kVstVco1Pcm + 1).intValue, 0);
            EXPECT_EQ(vst.GetParameterDisplay(kVstVco1Pcm + 1), "0");
            EXPECT_FLOAT_EQ(vst.getParameter(kVstVco1Pcm + 1), 0.0f);
        }
        // Nothing is asserted about the sound; the point is that rendering a block completes with
        // an empty or one-source bank.
        float left[64] = {}, right[64] = {};
        float* outs[2] = {left, right};
        vst.processReplacing(nullptr, outs, 64);
    }
}

TEST(DallowVst, BankChunksRoundTripByteForByteAndDamagedOnesChangeNothing)
{
    // Eight sources give the values 0 to 7, so 3/7 selects source 3 and 1.0 selects source 7, as
    // checked on the third instance.
    DallowBundle bundle(8);
    DallowVst first(nullptr);
    first.setParameter(kVstVco1Pcm, 3.0f / 7.0f);
    first.setParameter(kVstVco1Pcm + 2, 1.0f);
    first.setParameter(24, 0.3f);
    const std::vector<uint8_t> chunk = chunkOf(first);
    // An ASSERT, since the header reads below must not run on a chunk that is too short.
    ASSERT_GT(chunk.size(), 32u);
    EXPECT_EQ(PalvioChunk::ReadI32(chunk.data() + PalvioChunk::kHeaderCode), int32_t(DallowVst::kInstrumentCode));
    EXPECT_EQ(std::memcmp(chunk.data() + PalvioChunk::kHeaderCode, "LLAD", 4), 0); // "DALL", little-endian
    EXPECT_EQ(PalvioChunk::ReadI32(first.AllData() + PalvioChunk::kDataVersionOffset), DallowVst::kDataVersion);

    // A loaded chunk saves again byte for byte. The first load may differ from a fresh
    // instance only in the undo image, which selecting the loaded program clears.
    DallowVst second(nullptr);
    std::vector<uint8_t> copy = chunk;
    second.setChunk(copy.data(), int32_t(copy.size()), false);
    // The two comparisons leave out just the range from kUndoBuffer up to kReference.
    EXPECT_EQ(std::memcmp(first.AllData(), second.AllData(), PalvioChunk::kUndoBuffer), 0);
    EXPECT_EQ(std::memcmp(first.AllData() + PalvioChunk::kReference, second.AllData() + PalvioChunk::kReference,
                          PalvioChunk::kBlockSize - PalvioChunk::kReference),
              0);
    // The second instance's save is the baseline, as its undo image is already settled; from here
    // on, load and save must reproduce it exactly.
    const std::vector<uint8_t> saved = chunkOf(second);
    DallowVst third(nullptr);
    copy = saved;
    third.setChunk(copy.data(), int32_t(copy.size()), false);
    EXPECT_EQ(chunkOf(third), saved);
    EXPECT_EQ(third.TG().ProgParam(kVstVco1Pcm).intValue, 3);
    EXPECT_EQ(third.TG().ProgParam(kVstVco1Pcm + 2).intValue, 7);

    // Damaged chunks: cut short, payload scrambled, another instrument's code.
    struct Damage {
        const char* what;
        void (*apply)(std::vector<uint8_t>&);
    } const damages[] = {
        {"cut short", [](std::vector<uint8_t>& c) { c.resize(c.size() / 2); }},
        {"scrambled", [](std::vector<uint8_t>& c) {
             // XOR with a nonzero value is sure to change each byte it touches.
             for (size_t i = 40; i < c.size(); i += 7)
                 c[i] ^= 0x5A;
         }},
        {"foreign code", [](std::vector<uint8_t>& c) { std::memcpy(c.data() + PalvioChunk::kHeaderCode, "VLAP", 4); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // Each case starts from a fresh instance holding a good state, so a chunk that was applied
        // only in part shows up as a difference from the saved bytes.
        DallowVst target(nullptr);
        copy = saved;
        target.setChunk(copy.data(), int32_t(copy.size()), false);
        std::vector<uint8_t> bad = saved;
        d.apply(bad);
        target.setChunk(bad.data(), int32_t(bad.size()), false);
        EXPECT_EQ(chunkOf(target), saved);
    }
}

} // namespace
