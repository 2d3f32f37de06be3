// The Yorvin instrument class: its code and chunks, the six-value "Arp Range" and its
// migration, the PCM rows counted by the tone generator's multisounds, and sequencer
// event commands.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "YorvinAUv3/YorvinVst.h"
#include "YorvinTestFiles.h"
#include "foundation/Bundle.h"
#include "plugin/CSR4Synth.h"
#include "plugin/MidiMessage.h"
#include "synth/SynthBankChunk.h"

namespace {

using velmar::sorvik::plugin::synth::SynthBankChunk;
using velmar::sorvik::plugin::yorvin::YorvinVst;
using C = SynthBankChunk;

// An instrument whose bundle holds `extraSources` + 2 multisounds.
struct Bundle {
    // The files are written before the body runs, because members are initialized first. The main
    // bundle is global to the process, so a test creates this object before its instrument and
    // keeps it alive while the instrument is in use.
    explicit Bundle(int extraSources = 3) : files(extraSources, "Yorvin") { fnd::Bundle::setMain(files.dir.path()); }
    yorvin_test::Files files;
};

// Copies the chunk out of the memory the instrument points to, so that a later call cannot change
// a result kept for comparison.
std::vector<uint8_t> chunkOf(YorvinVst& vst) {
    void* data = nullptr;
    const int32_t size = vst.getChunk(&data, false);
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
}

TEST(YorvinVstTest, ChunksCarryTheCodeAndRoundTripByteForByte) {
    const Bundle bundle;
    auto a = std::make_unique<YorvinVst>();
    EXPECT_EQ(a->getAeffect()->uniqueID, int32_t(YorvinVst::kYorvinCode));
    a->setParameter(24, 0.3f);
    a->setParameter(60, 0.6f);
    // With five multisounds the row runs from 0 to 4, so 0.75 selects source 0.75 x 4 = 3, checked
    // after loading below.
    a->setParameter(97, 0.75f);
    a->WriteProgram(1, 5);
    const std::vector<uint8_t> chunk = chunkOf(*a);
    ASSERT_GT(chunk.size(), C::kHeaderSize);
    EXPECT_EQ(C::ReadI32(chunk.data() + C::kHeaderCode), int32_t(velmar::sorvik::plugin::synth::ChunkCode("YORV")));
    EXPECT_EQ(C::ReadI32(a->AllData() + C::kDataVersionOffset), 1539);

    auto b = std::make_unique<YorvinVst>();
    // The instrument gets its own writable copy, which leaves `chunk` untouched as the reference
    // for the comparison.
    std::vector<uint8_t> copy = chunk;
    b->setChunk(copy.data(), int32_t(copy.size()), false);
    EXPECT_EQ(chunkOf(*b), chunk);
    EXPECT_EQ(b->TG().CurrentSource(), 3);
    EXPECT_EQ(b->GetParameterDisplay(97), "3");
}

TEST(YorvinVstTest, RefusedChunksLeaveTheStateAsItWas) {
    const Bundle bundle;
    auto source = std::make_unique<YorvinVst>();
    source->setParameter(24, 0.8f);
    const std::vector<uint8_t> good = chunkOf(*source);

    // Each entry damages a fresh copy of the good chunk in one way. The lambdas capture nothing,
    // which lets them convert to plain function pointers.
    const struct {
        const char* what;
        void (*damage)(std::vector<uint8_t>&);
    } cases[] = {
        {"truncated", [](std::vector<uint8_t>& c) { c.resize(c.size() / 2); }},
        {"header only", [](std::vector<uint8_t>& c) { c.resize(C::kHeaderSize); }},
        {"another code", [](std::vector<uint8_t>& c) { C::WriteI32(c.data() + C::kHeaderCode, int32_t(velmar::sorvik::plugin::synth::ChunkCode("PALV"))); }},
        {"size field too large", [](std::vector<uint8_t>& c) { C::WriteI32(c.data() + C::kHeaderByteSize, 0x7FFFFFF0); }},
        {"corrupt payload", [](std::vector<uint8_t>& c) { for (size_t i = C::kHeaderSize; i < c.size(); i += 7) c[i] ^= 0x5A; }},
        {"short uncompressed block",
         [](std::vector<uint8_t>& c) {
             // Flags of 0 declare an uncompressed block, as in the migration test below, and 4096
             // bytes fall short of one.
             C::WriteI32(c.data() + C::kHeaderFlags, 0);
             c.resize(4096);
         }},
    };
    for (const auto& c : cases) {
        auto vst = std::make_unique<YorvinVst>();
        // These values differ from the source's, so a chunk that was loaded even in part would
        // show in the comparison. 0.5 x 4 is source 2.
        vst->setParameter(25, 0.4f);
        vst->setParameter(97, 0.5f);
        const std::vector<uint8_t> before = chunkOf(*vst);
        std::vector<uint8_t> damaged = good;
        c.damage(damaged);
        vst->setChunk(damaged.data(), int32_t(damaged.size()), false);
        EXPECT_EQ(chunkOf(*vst), before) << c.what;
        EXPECT_EQ(vst->TG().CurrentSource(), 2) << c.what;
    }
}

TEST(YorvinVstTest, OlderBanksMigrateArpRangeToSixValues) {
    const Bundle bundle;
    auto vst = std::make_unique<YorvinVst>();
    chunkOf(*vst); // writes the header into the block
    std::vector<uint8_t> block(vst->AllData(), vst->AllData() + C::kBlockSize);
    // The block is handed over as it is, so the header must say that it is uncompressed. Version
    // 1538, one below the current 1539, is what asks for the migration.
    C::WriteI32(block.data() + C::kHeaderFlags, 0);
    C::WriteI32(block.data() + C::kDataVersionOffset, 1538);
    const struct {
        int program;
        float stored;  // three values: 0 "1 OCTAVE", 0.5 "2 OCTAVE", 1 "FULL"
        float loaded;  // six values
        const char* text;
    } cases[] = {{0, 0.0f, 0.0f, "1 OCTAVE"}, {1, 0.5f, 0.2f, "2 OCTAVE"}, {2, 1.0f, 1.0f, "FULL"}};
    // Program parameters are stored as four-byte floats, so row 60 begins 240 bytes into a
    // program's parameters.
    for (const auto& c : cases)
        C::WriteF32(block.data() + C::ProgramOffset(0, c.program) + C::kProgParams + 4 * 60, c.stored);
    vst->setChunk(block.data(), int32_t(block.size()), false);
    for (const auto& c : cases) {
        // The migration rewrites the stored block itself. With six values the steps are fifths: "2
        // OCTAVE" is index 1, 1 / 5 = 0.2, and "FULL" is index 5, 5 / 5 = 1.
        EXPECT_FLOAT_EQ(C::ReadF32(vst->AllData() + C::ProgramOffset(0, c.program) + C::kProgParams + 4 * 60),
                        c.loaded);
        vst->SetProgram(0, c.program, false);
        EXPECT_EQ(vst->GetParameterDisplay(60), c.text) << c.program;
    }
    // The tone generator takes the program after the program change's fade.
    std::vector<float> left(4096);
    std::vector<float> right(4096);
    float* outs[2] = {left.data(), right.data()};
    vst->processReplacing(nullptr, outs, 4096);
    // Program 2 was selected last, so this is its value. The row's index runs from 0 to 5, while
    // the tone generator holds the number of octaves, one more.
    EXPECT_EQ(vst->TG().ProgParam(60).intValue, 6); // "FULL": six octaves
    EXPECT_FLOAT_EQ(vst->GetParameterDescription(60)->max, 5.0f);
}

TEST(YorvinVstTest, PcmRowsCountTheMultisounds) {
    {
        // Three extra sources beside "Sine" and "Click" make five, so the row's maximum is 4 and
        // 0.5 lands on source 2.
        const Bundle five(3);
        auto vst = std::make_unique<YorvinVst>();
        vst->setParameter(97, 0.5f);
        EXPECT_EQ(vst->TG().CurrentSource(), 2);
        EXPECT_EQ(vst->GetParameterDisplay(97), "2");
        EXPECT_FLOAT_EQ(vst->GetParameterDescription(97)->max, 4.0f);
        vst->setParameter(97, 1.0f);
        EXPECT_EQ(vst->TG().CurrentSource(), 4);
    }
    {
        // Without multisounds the rows keep one value, 0, and nothing divides by zero.
        fnd::Bundle::setMain("/nonexistent-yorvin-bundle");
        auto vst = std::make_unique<YorvinVst>();
        for (float v : {0.0f, 0.5f, 1.0f}) {
            vst->setParameter(97, v);
            // A row with a single value reads back 0 whatever was set.
            EXPECT_EQ(vst->getParameter(97), 0.0f);
            EXPECT_EQ(vst->GetParameterDisplay(97), "0");
        }
        // The row shows 0, but the tone generator reports -1, which tells "no source" apart from
        // the first source.
        EXPECT_EQ(vst->TG().CurrentSource(), -1);
    }
}

TEST(YorvinVstTest, SequencerCommandsRestartClocksAndAreNoNotes) {
    const Bundle bundle;
    auto vst = std::make_unique<YorvinVst>();
    std::vector<float> left(256);
    std::vector<float> right(256);
    float* outs[2] = {left.data(), right.data()};
    vst->setParameter(44, 0.5f);
    // A first block lets the common MG run, so that the -1 expected later comes from the restart
    // and not from the starting state.
    vst->processReplacing(nullptr, outs, 256);
    std::vector<velmar::pelk::MidiMessage> messages;
    // Offset 100 is the very end of the 100-frame block rendered next. No frame follows the
    // restart, so the phase is still exactly -1 when it is read.
    messages.emplace_back(uint8_t(0xF4), uint8_t(3), uint8_t(0), uint64_t(100));
    vst->processMidiEvents(&messages);
    vst->processReplacing(nullptr, outs, 100);
    EXPECT_EQ(vst->NotesDown(), 0);
    EXPECT_EQ(vst->TG().CommonMgPhase(0), -1.0f);
    EXPECT_EQ(vst->TG().PlayingVoices().count(), 0u);
    // "Auto Damp Switch" is no host parameter.
    EXPECT_FALSE(vst->canParameterBeAutomated(57));
}

// Plays a note through the instrument held by the adapter, in the order a host uses: parameters,
// then events, then the block they belong to.
TEST(YorvinVstTest, TheRuntimeAdapterPlaysIt) {
    const Bundle bundle;
    auto synth = std::make_unique<velmar::sr4::CSR4Synth<YorvinVst>>();
    EXPECT_EQ(synth->numParameters(), 121);
    auto& vst = synth->getInstrument();
    vst.setParameter(94, 1.0f);
    vst.setParameter(96, 0.7f);
    std::vector<float> left(4096);
    std::vector<float> right(4096);
    float* outs[2] = {left.data(), right.data()};
    std::vector<velmar::pelk::MidiMessage> messages;
    messages.emplace_back(uint8_t(0x90), uint8_t(69), uint8_t(110), uint64_t(0));
    vst.processMidiEvents(&messages);
    vst.processReplacing(nullptr, outs, 4096);
    float peak = 0.0f;
    for (size_t i = 0; i < left.size(); ++i) {
        peak = std::max(peak, std::abs(left[i]));
        // Equality is exact, so both channels must go through the same arithmetic with the same
        // gains.
        ASSERT_EQ(left[i], right[i]); // no panning
    }
    EXPECT_GT(peak, 0.01f);
    // 0.75 is the ceiling of the soft clip, which gives that value for inputs of 1 and more.
    EXPECT_LE(peak, 0.75f);
}

} // namespace
