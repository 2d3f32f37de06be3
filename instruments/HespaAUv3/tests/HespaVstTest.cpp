// The Hespa instrument class: flat parameters, the Init program, controllers, the
// program-change fade, the effect slots and the memory their types take, its chunk and
// its sound through every filter type.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <zlib.h>

#include "HespaAUv3/HespaVst.h"
#include "effects/EffectMemoryReserve.h"
#include "plugin/CParameter.h"
#include "plugin/RenderThread.h"

namespace {

using velmar::sorvik::plugin::hespa::HespaVst;
using velmar::sorvik::plugin::synth::ChunkCode;
using C = velmar::sorvik::plugin::synth::SynthBankChunk;
using Bytes = std::vector<uint8_t>;

constexpr double kVstRate = 44100.0;

Bytes chunkOf(HespaVst& vst) {
    void* data = nullptr;
    const int32_t size = vst.getChunk(&data, false);
    const auto* bytes = static_cast<const uint8_t*>(data);
    return Bytes(bytes, bytes + size);
}

void send(HespaVst& vst, uint8_t status, uint8_t data1, uint8_t data2) {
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

std::vector<float> render(HespaVst& vst, int frames, int block = 512) {
    std::vector<float> left(static_cast<size_t>(frames));
    std::vector<float> right(static_cast<size_t>(frames));
    for (int at = 0; at < frames; at += block) {
        const int n = std::min(block, frames - at);
        float* outs[2] = {left.data() + at, right.data() + at};
        vst.processReplacing(nullptr, outs, n);
    }
    return left;
}

double vstFrequency(const std::vector<float>& x, double f0) {
    auto component = [&](size_t start, size_t n) {
        std::complex<double> sum;
        for (size_t i = 0; i < n; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(n));
            sum += double(x[start + i]) * w *
                   std::polar(1.0, -2.0 * std::numbers::pi * f0 * double(start + i) / kVstRate);
        }
        return sum;
    };
    const size_t n = 8192;
    const size_t start = size_t(0.2 * kVstRate);
    const double advance = std::arg(component(start + n, n) / component(start, n));
    return f0 + advance * kVstRate / (2.0 * std::numbers::pi * double(n));
}

class HespaVstTest : public ::testing::Test {
protected:
    void SetUp() override { vst = std::make_unique<HespaVst>(nullptr); }
    float editValue(int row) const {
        return C::ReadF32(vst->AllData() + C::kEditBuffer + C::kProgParams + 4 * size_t(row));
    }
    std::unique_ptr<HespaVst> vst;
};

TEST_F(HespaVstTest, FlatLayoutOf147Parameters) {
    EXPECT_EQ(vst->getAeffect()->numParams, 147);
    EXPECT_EQ(vst->getAeffect()->uniqueID, int32_t(ChunkCode("HESP")));
    for (int i = 109; i <= 142; ++i)
        EXPECT_TRUE(vst->canParameterBeAutomated(i)) << i;
    for (int i : {143, 144, 145, 146, 147, -1}) {
        EXPECT_FALSE(vst->canParameterBeAutomated(i)) << i;
        vst->setParameter(i, 1.0f);
        EXPECT_EQ(vst->getParameter(i), 0.0f) << i;
        char text[16];
        std::memset(text, 'x', sizeof text);
        vst->getParameterDisplay(i, text);
        EXPECT_STREQ(text, "---") << i;
    }
    // The misc integers stay where the Init program put them.
    EXPECT_EQ(C::ReadI32(vst->AllData() + C::kEditBuffer + C::kProgMisc + 4), 31);
    // Program rows read back from the edit buffer, effect rows from the slot records.
    vst->setParameter(24, 0.25f);
    EXPECT_FLOAT_EQ(editValue(24), vst->getParameter(24));
    vst->setParameter(126 + 16, 1.0f);
    EXPECT_FLOAT_EQ(C::ReadF32(vst->AllData() + C::kEditBuffer + C::kProgFxSlot + C::kFxSlotSize +
                               C::kFxSlotValues + 4 * 16),
                    1.0f);
}

TEST_F(HespaVstTest, InitProgramContent) {
    const uint8_t* e = vst->AllData() + C::kEditBuffer;
    EXPECT_STREQ(reinterpret_cast<const char*>(e + C::kProgName), "Init Program");
    EXPECT_EQ(C::ReadI32(e + C::kProgCategory), 13);
    for (int key = 0; key < 128; ++key)
        EXPECT_EQ(e[C::kProgChordMemory + size_t(key)], (key == 60 || key == 64 || key == 67) ? 127 : 0)
            << key;
    const int misc[4] = {0, 31, 0, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(C::ReadI32(e + C::kProgMisc + 4 * size_t(i)), misc[i]);
    for (int row = 0; row < 109; ++row) {
        const auto d = HespaVst::ProgRow(row);
        EXPECT_FLOAT_EQ(editValue(row), CParameter::Regulate(d.def, d.min, d.max)) << row;
    }
    for (size_t slot = 0; slot < 2; ++slot)
        EXPECT_EQ(C::ReadF32(e + C::kProgFxSlot + C::kFxSlotSize * slot + C::kFxSlotValues), 0.0f);
    EXPECT_EQ(vst->GetCurrentBank(), 0);
    EXPECT_EQ(vst->GetCurrentProgram(), 0);
    EXPECT_FALSE(vst->IsEdited());
    // "VCF Type" of the Init program is "LPF12", which sounds (see the render tests).
    EXPECT_EQ(vst->ConvertFloatToIntValue(0, 101, editValue(101)), 0);
}

TEST_F(HespaVstTest, DisplayTextsAndTheirEdgeCases) {
    auto display = [&](int flat, float value) {
        vst->setParameter(flat, value);
        char text[32];
        std::memset(text, 'x', sizeof text);
        vst->getParameterDisplay(flat, text);
        EXPECT_LE(std::strlen(text), 7u);
        EXPECT_EQ(text[8], 'x'); // never more than 8 bytes written
        return std::string(text);
    };
    EXPECT_EQ(display(48, 0.0f), "16");
    EXPECT_EQ(display(48, 1.0f), "01");
    // "Unison Voices" shows the truncated value while its step rounds.
    EXPECT_EQ(HespaVst::ProgParameterDisplay(89, 0.999f, {}), "15");
    EXPECT_EQ(vst->ConvertFloatToIntValue(0, 89, 0.999f), 16);
    EXPECT_EQ(display(97, 1.0f), "0");
    EXPECT_EQ(display(2, 0.5f), "+ 0");
    // A virtual-patch source names the controller its MIDI source is given.
    vst->SetGlobalParameter(4, 7, 7);
    vst->setParameter(64, 11.0f / 159.0f);
    EXPECT_EQ(vst->GetProgParameterDisplay(0, 64), "CC 7:Volume");
    vst->setParameter(64, 39.0f / 159.0f);
    EXPECT_EQ(vst->GetProgParameterDisplay(0, 64), "VCF EG (+-) * CC 7:Volume");
    vst->SetGlobalParameter(4, 7, -1);
    EXPECT_EQ(vst->GetProgParameterDisplay(0, 64), "VCF EG (+-) * No Assign");
    vst->setParameter(64, 113.0f / 159.0f);
    EXPECT_EQ(vst->GetProgParameterDisplay(0, 64), "MG 2 (+) * PitchBend");
    // Descriptions of the effect indexes come from the slot.
    EXPECT_STREQ(vst->GetParameterDescription(109)->name, "FxType");
    EXPECT_STREQ(vst->GetParameterDescription(147)->name, "reserved");
    EXPECT_FLOAT_EQ(vst->GetParameterDescription(97)->max, 0.0f);
}

// A chord held in the tone generator's memory and nothing else changed: saving either chunk
// takes the chord into the edit buffer and marks the program edited.
TEST_F(HespaVstTest, SavingAChordCapturedByPlayingMarksTheProgramEdited) {
    for (const bool preset : {false, true}) {
        SCOPED_TRACE(preset);
        vst = std::make_unique<HespaVst>(nullptr);
        char chord[128] = {};
        chord[57] = chord[60] = chord[64] = 100;
        ASSERT_TRUE(vst->ToneGenerator().SetChordMemory(chord));
        EXPECT_FALSE(vst->IsEdited());
        void* data = nullptr;
        ASSERT_GT(vst->getChunk(&data, preset), 0);
        EXPECT_FALSE(vst->CompareEditBuffer());
        EXPECT_TRUE(vst->IsEdited());
        EXPECT_EQ(std::memcmp(vst->AllData() + C::kEditBuffer + C::kProgChordMemory, chord, sizeof chord), 0);
    }
}

TEST_F(HespaVstTest, ControllersMapToProgramParameters) {
    // CC 74 drives "VCF Cutoff": values 0 and 1 give the lowest step, 127 the top.
    for (int value : {0, 1}) {
        vst->MidiProcCC(74, 64);
        vst->MidiProcCC(74, value);
        EXPECT_EQ(vst->getParameter(24), 0.0f) << value;
    }
    vst->MidiProcCC(74, 127);
    EXPECT_EQ(vst->getParameter(24), 1.0f);
    // CC 7 and CC 11 are the volumes.
    vst->MidiProcCC(7, 1);
    EXPECT_EQ(vst->getParameter(94), 0.0f);
    vst->MidiProcCC(11, 127);
    EXPECT_EQ(vst->getParameter(96), 1.0f);

    send(*vst, 0xE0, 0, 0);
    send(*vst, 0xB0, 1, 100);
    EXPECT_EQ(vst->PitchBend(), 0);
    vst->ResetAllControllers();
    EXPECT_EQ(vst->PitchBend(), 8192);
    EXPECT_EQ(vst->ChannelPressure(), 0);
    EXPECT_EQ(vst->ControlValue(1), 0);
    EXPECT_EQ(vst->ControlValue(101), 127);
}

TEST_F(HespaVstTest, VoiceCountsAndControllerSourcesStayConsistent) {
    vst->SetProgParameter(0, 89, 8, false);
    vst->SetProgParameter(0, 88, 4, false);
    EXPECT_EQ(vst->ConvertFloatToIntValue(0, 89, vst->getParameter(89)), 4);
    vst->SetProgParameter(0, 89, 12, false);
    EXPECT_EQ(vst->ConvertFloatToIntValue(0, 88, vst->getParameter(88)), 12);
    // One controller drives one virtual-patch MIDI source: the older assignment goes.
    vst->SetGlobalParameter(4, 6, 20);
    vst->SetGlobalParameter(4, 8, 20);
    EXPECT_EQ(vst->GetGlobalParameter(4, 6), -1);
    EXPECT_EQ(vst->GetGlobalParameter(4, 8), 20);
}

TEST_F(HespaVstTest, ProgramChangeFadesOutAndInOverAFiftiethOfASecondEach) {
    EXPECT_FALSE(vst->SetProgram(0, 0, false)); // already current: nothing happens
    EXPECT_EQ(vst->GetMuteState(), HespaVst::MuteState::Idle);
    ASSERT_TRUE(vst->SetProgram(0, 3, false));
    EXPECT_EQ(vst->GetMuteState(), HespaVst::MuteState::FadingOut);
    render(*vst, 881, 881);
    EXPECT_EQ(vst->GetMuteState(), HespaVst::MuteState::FadingOut);
    render(*vst, 1, 1);
    EXPECT_EQ(vst->GetMuteState(), HespaVst::MuteState::FadingIn);
    render(*vst, 881, 881);
    EXPECT_EQ(vst->GetMuteState(), HespaVst::MuteState::FadingIn);
    render(*vst, 1, 1);
    EXPECT_EQ(vst->GetMuteState(), HespaVst::MuteState::Idle);
    // A change back to the stored value clears the edited state.
    const float cutoff = vst->getParameter(24);
    vst->setParameter(24, 0.1f);
    EXPECT_TRUE(vst->IsEdited());
    vst->setParameter(24, cutoff);
    EXPECT_FALSE(vst->IsEdited());
}

TEST_F(HespaVstTest, EffectTypeChangeReadsTheNewDefaultsBackAndIsClamped) {
    vst->setParameter(109, 1.0f);
    EXPECT_EQ(vst->Effect(1).getParameter(0), 22);
    auto& slot = vst->Effect(1);
    for (int id = 1; id < 17; ++id) {
        const auto* d = slot.getParameterDescription(id);
        EXPECT_FLOAT_EQ(
            vst->getParameter(109 + id),
            CParameter::RegulateFromInt(slot.getParameter(id), d->maximum - d->minimum + 1, d->minimum))
            << id;
    }
    vst->SetProgParameter(1, 0, -3, false);
    EXPECT_EQ(slot.getParameter(0), 0);
    vst->SetProgParameter(1, 0, 25, false);
    EXPECT_EQ(slot.getParameter(0), 22);
}

// A flat effect-type value prepared on the main thread (as the runtime does before it hands
// a program load to the render thread) makes its slot's memory only for a type that needs
// it. Set while rendering, with the reserve's helper held back and its spares gone, both
// slots then change in the block the values land in.
TEST_F(HespaVstTest, PreparedEffectTypesChangeInTheBlockTheyLandIn) {
    using velmar::sorvik::plugin::cadrix::effects::EffectMemoryReserve;
    constexpr int kBpmSyncDelay = 2, kCompressor = 3; // indices into the slots' type set
    const auto flat = [](int index) { return CParameter::RegulateFromInt(index, 23, 0); };
    EffectMemoryReserve::holdRefills(true);
    EffectMemoryReserve& reserve = EffectMemoryReserve::forSize(2 * vst->Effect(1).getLargestSize());
    std::vector<int16_t*> spares;
    while (int16_t* spare = reserve.take())
        spares.push_back(spare);
    const uint64_t before = EffectMemoryReserve::samplesMade();
    for (int slot : {109, 126})
        vst->PrepareParameter(slot, flat(kCompressor));
    EXPECT_EQ(EffectMemoryReserve::samplesMade(), before);
    for (int slot : {109, 126})
        vst->PrepareParameter(slot, flat(kBpmSyncDelay));
    EXPECT_EQ(EffectMemoryReserve::samplesMade() - before, 2 * reserve.size());
    {
        const velmar::pelk::RenderThread::Scope rendering;
        for (int slot : {109, 126})
            vst->setParameter(slot, flat(kBpmSyncDelay));
        render(*vst, 64);
    }
    for (int slot : {1, 2})
        EXPECT_EQ(vst->Effect(slot).getCurrentEffect(), vst->Effect(slot).getEffect(kBpmSyncDelay)) << slot;
    for (int16_t* spare : spares)
        EffectMemoryReserve::release(spare);
    EffectMemoryReserve::holdRefills(false);
}

TEST_F(HespaVstTest, ChunkRoundTripsByteForByteBetweenInstances) {
    vst->setProgram(6);
    vst->setParameter(24, 0.25f);
    vst->SetProgramName("Round Trip");
    vst->WriteProgram(0, 6);
    vst->setParameter(25, 0.5f);
    vst->setParameter(109, 3.0f / 22.0f);
    const Bytes first = chunkOf(*vst);
    ASSERT_GT(first.size(), 32u);
    EXPECT_EQ(uint32_t(C::ReadI32(&first[16])), ChunkCode("HESP"));
    EXPECT_EQ(C::ReadI32(&first[12]) & 1, 1);
    EXPECT_EQ(chunkOf(*vst), first);

    HespaVst other(nullptr);
    ASSERT_EQ(other.setChunk(const_cast<uint8_t*>(first.data()), int32_t(first.size()), false), 0);
    // The instrument holds the loaded block; the chunk's work buffer is gone again.
    EXPECT_FALSE(other.Chunk().HasWorkBuffer());
    EXPECT_EQ(other.GetCurrentProgram(), 6);
    EXPECT_FLOAT_EQ(other.getParameter(25), 0.5f);
    EXPECT_FLOAT_EQ(other.getParameter(109), 3.0f / 22.0f);
    EXPECT_EQ(C::ReadI32(other.AllData() + C::kDataVersionOffset), 1538);
    EXPECT_EQ(chunkOf(other), first);
}

TEST_F(HespaVstTest, OlderChunkIsMigratedAndADamagedOneChangesNothing) {
    vst->Chunk().SetChunkBufferLimit(0); // uncompressed chunks, easy to edit
    Bytes block = chunkOf(*vst);
    ASSERT_EQ(block.size(), C::kBlockSize);
    C::WriteI32(&block[C::kDataVersionOffset], 1536);
    C::WriteF32(&block[C::kEditBuffer + C::kProgParams + 4 * 101], 0.5f);
    C::WriteF32(&block[C::kEditBuffer + C::kProgParams + 4 * 105], 0.0f);

    HespaVst other(nullptr);
    other.setParameter(30, 0.3f);
    const Bytes before(other.AllData(), other.AllData() + C::kBlockSize);
    Bytes damaged = block;
    C::WriteI32(&damaged[16], int32_t(ChunkCode("VARN")));
    EXPECT_FALSE(other.SetChunkAllData(damaged.data(), damaged.size()));
    EXPECT_FALSE(other.SetChunkAllData(block.data(), 31));
    EXPECT_EQ(std::memcmp(other.AllData(), before.data(), C::kBlockSize), 0);

    ASSERT_TRUE(other.SetChunkAllData(block.data(), block.size()));
    EXPECT_FLOAT_EQ(other.getParameter(101), 0.4f); // HPF
    EXPECT_FLOAT_EQ(other.getParameter(105), 0.5f);
}

// The bender moves the pitch by "Bend Range" (2 semitones) and the damper holds notes.
TEST_F(HespaVstTest, PitchBendAndDamperReachTheToneGenerator) {
    for (int row : {7, 11, 15})
        vst->setParameter(row, 0.0f);
    render(*vst, 256);
    send(*vst, 0xE0, 0x7F, 0x7F);
    send(*vst, 0x90, 69, 100);
    const std::vector<float> bent = render(*vst, int(0.6 * kVstRate));
    EXPECT_NEAR(vstFrequency(bent, 440.0 * std::exp2(2.0 / 12.0)), 440.0 * std::exp2(2.0 / 12.0), 0.5);
    send(*vst, 0xB0, 64, 127);
    send(*vst, 0x80, 69, 0);
    render(*vst, int(0.3 * kVstRate));
    EXPECT_EQ(vst->TG().PlayingVoices().count(), 1);
    send(*vst, 0xB0, 64, 0);
    render(*vst, int(0.5 * kVstRate));
    EXPECT_EQ(vst->TG().PlayingVoices().count(), 0);
}

// Note 69 through the whole instrument (slots on) at 440 Hz with every filter type.
class HespaVstFilterTypeTest : public testing::TestWithParam<int> {};

TEST_P(HespaVstFilterTypeTest, Note69PlaysAt440Hz) {
    HespaVst vst(nullptr);
    vst.setParameter(101, float(GetParam()) / 5.0f);
    for (int row : {7, 11, 15})
        vst.setParameter(row, 0.0f);
    if (GetParam() == 2)
        vst.setParameter(24, 0.3f);
    else if (GetParam() == 3)
        vst.setParameter(24, 0.55f);
    render(vst, 256);
    send(vst, 0x90, 69, 100);
    const std::vector<float> x = render(vst, int(0.6 * kVstRate), 3000); // pieces above 2,048 frames
    double sum = 0.0;
    float peak = 0.0f;
    for (float v : x) {
        ASSERT_TRUE(std::isfinite(v));
        sum += double(v) * double(v);
        peak = std::max(peak, std::fabs(v));
    }
    EXPECT_GT(std::sqrt(sum / double(x.size())), 0.01) << GetParam();
    EXPECT_LE(peak, 1.0f);
    EXPECT_NEAR(vstFrequency(x, 440.0), 440.0, 0.5) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Types, HespaVstFilterTypeTest, testing::Values(0, 1, 2, 3, 4, 5));

} // namespace
