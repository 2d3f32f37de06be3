// The insert slot: its factory and default type set, the shared memory size,
// the FxType parameter, the 45-frame crossfade and the switch.

#include "Fx32TestSignal.h"

#include "effects32/Q53710FxMultiEffector.h"
#include "plugin/MidiMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velmar::VstXEffect;

namespace {

// What the factory must deliver for one type number: the effect's name and the memory it asks for.
struct FactoryRow {
    int32_t type;
    const char* name;
    uint64_t memory;
};

// Rows must stay in type order without gaps, because the default-set test uses a type number as
// the index into this table. Types 25 to 27 build the plain Base effect.
constexpr FactoryRow kFactory[] = {
    {0, "Base", 0},
    {1, "FilterEgLfo", 0},
    {2, "HPF", 0},
    {3, "BPF", 0},
    {4, "LPF", 0},
    {5, "Mono2BandEQ", 0},
    {6, "Compressor", 0},
    {7, "Drive", 0},
    {8, "Distortion", 0},
    {9, "Decimator", 0},
    {10, "Q53710FxDecimator2", 0},
    {11, "Chorus", 8192},
    {12, "Flanger", 8192},
    {13, "Phaser", 0},
    {14, "Tremolo", 0},
    {15, "GrainShifter", 262144},
    {16, "GrainShifter2", 262144},
    {17, "Reverb", 20480},
    {18, "Room Reverb", 20480},
    {19, "BPM Sync Delay", 270336},
    {20, "Stereo Mod.Delay", 262144},
    {21, "Stereo2BandEQ", 0},
    {22, "FilterEgLfoStereo", 0},
    {23, "Q53790ReverbSmoothHall", 262144},
    {24, "StereoDistortion", 0},
    {25, "Base", 0},
    {26, "Base", 0},
    {27, "Base", 0},
};

// Refills the buffer before the run because the slot works in place and the previous output would
// otherwise be the new input. The buffer's size sets how many frames are run.
void processDc(Q53710FxMultiEffector& slot, fx32test::Stereo32& s, int32_t level, uint32_t block) {
    std::fill(s.left.begin(), s.left.end(), level);
    std::fill(s.right.begin(), s.right.end(), level);
    fx32test::run(slot, s, block);
}

} // namespace

TEST(Fx32MultiEffector, FactoryBuildsEveryTypeWithItsNameAndMemory) {
    for (const FactoryRow& row : kFactory) {
        auto fx = Q53710FxMultiEffector::createEffect(static_cast<Q34150EffectTypes>(row.type));
        ASSERT_NE(fx, nullptr) << row.type;
        EXPECT_STREQ(fx->getName(), row.name) << row.type;
        EXPECT_EQ(fx->getMemorySize(), row.memory) << row.name;
    }
    // Numbers just outside 0 to 27 yield a null pointer instead of a Base effect.
    EXPECT_EQ(Q53710FxMultiEffector::createEffect(static_cast<Q34150EffectTypes>(28)), nullptr);
    EXPECT_EQ(Q53710FxMultiEffector::createEffect(static_cast<Q34150EffectTypes>(-1)), nullptr);
}

TEST(Fx32MultiEffector, DefaultSetNamesMemoryAndTheFxTypeParameter) {
    Q53710FxMultiEffector slot;
    ASSERT_EQ(slot.getEffectCount(), 23);
    // The FxType value is an index into this set, not a factory type: value 9 is Decimator2, which
    // the factory knows as type 10.
    const auto& types = Q53710FxMultiEffector::DefaultTypeSetManager::kTypes;
    for (int32_t i = 0; i < 23; ++i)
        EXPECT_EQ(slot.getValueExpression(0, i), kFactory[types[i]].name) << i;
    EXPECT_EQ(slot.getValueExpression(0, 9), "Q53710FxDecimator2");
    EXPECT_EQ(slot.getValueExpression(0, 21), "Base");
    // The largest need in the set, that of the BPM Sync Delay, since the slot's memory is shared
    // by its effects.
    EXPECT_EQ(slot.getLargestSize(), 270336u);
    EXPECT_EQ(slot.getMemoryLength(), 0u); // until a type that needs it is applied

    const ParameterDescription* fxType = slot.getParameterDescription(0);
    EXPECT_STREQ(fxType->name, "FxType");
    // The maximum is the last index of the 23 types.
    EXPECT_EQ(fxType->maximum, 22);
    EXPECT_EQ(slot.getNumParameter(), 17);
    EXPECT_EQ(slot.getParameter(16), 1);

    EXPECT_EQ(slot.SetParameter(0, 25), 22);
    EXPECT_EQ(slot.getParameter(0), 22);
    EXPECT_EQ(slot.SetParameter(0, -3), 0);
    EXPECT_EQ(slot.getParameter(0), 0);
    // This overload takes the value by reference and writes the clamped result back, so 40 becomes
    // 22 in the caller's variable too.
    int32_t value = 40;
    EXPECT_EQ(slot.setParameter(0, value), 22);
    EXPECT_EQ(value, 22);

    // Parameter 15 is never used; ids outside 0..16 read the nearest end.
    EXPECT_EQ(slot.SetParameter(15, 5), 0);
    EXPECT_EQ(slot.getParameter(15), 0);
    EXPECT_STREQ(slot.getParameterDescription(15)->name, "----");
    // Reads clamp the id: -5 reads parameter 0, the FxType, and 99 reads parameter 16, the switch.
    // A write to an id outside the range returns 0.
    EXPECT_EQ(slot.getParameter(-5), 22);
    EXPECT_EQ(slot.getParameter(99), 1);
    EXPECT_EQ(slot.SetParameter(17, 5), 0);

    // Both switch values leave the wet path on.
    EXPECT_EQ(slot.SetParameter(16, 0), 1);
    EXPECT_EQ(slot.getParameter(16), 1);
    EXPECT_EQ(slot.SetParameter(16, 1), 1);
}

TEST(Fx32MultiEffector, FxTypeWriteLoadsDefaultsAndAddressesTheNewEffectAtOnce) {
    Q53710FxMultiEffector slot;
    EXPECT_EQ(slot.SetParameter(0, 9), 9); // Decimator2
    EXPECT_STREQ(slot.getParameterDescription(1)->name, "Frequency");
    // The values come from the new effect's defaults, though no audio has been processed since the
    // type was written.
    EXPECT_EQ(slot.getParameter(1), 64);
    EXPECT_EQ(slot.getParameter(2), 127);
    EXPECT_EQ(slot.getParameter(3), 0);
    EXPECT_EQ(slot.getValueExpression(1, 0), "44100");
    EXPECT_EQ(slot.getValueExpression(4, 0), "");
    EXPECT_STREQ(slot.getParameterDescription(4)->name, "----");
    EXPECT_EQ(slot.SetParameter(4, 9), 0); // beyond the effect's three parameters
    // This value is not clamped to the top of the range: 130 is stored as 2, which is 130 less
    // 128.
    EXPECT_EQ(slot.SetParameter(1, 130), 2);
    EXPECT_EQ(slot.getParameter(1), 2);
    // Parameter access has already moved to the new effect, while the audio moves with the next
    // processed block.
    EXPECT_EQ(slot.getCurrentEffect(), slot.getEffect(0)); // audio still comes from the old one

    fx32test::Stereo32 s(16);
    // The temporary pointer array lives until the end of the full statement, so it is valid for
    // the whole call.
    slot.Process(std::array<int32_t*, 2>{s.left.data(), s.right.data()}.data(), 16);
    // The crossfade advances only while audio is processed. Its 45 frames need three blocks of 16,
    // the first of which ran above.
    while (slot.isCrossfading())
        slot.Process(std::array<int32_t*, 2>{s.left.data(), s.right.data()}.data(), 16);
    // getEffect counts by FxType value, so 9 is the effect chosen above.
    EXPECT_EQ(slot.getCurrentEffect(), slot.getEffect(9));

    // The same FxType again reloads the defaults but starts no crossfade.
    EXPECT_EQ(slot.SetParameter(0, 9), 9);
    // The earlier edit to 2 is gone and the default is back.
    EXPECT_EQ(slot.getParameter(1), 64);
    slot.Process(std::array<int32_t*, 2>{s.left.data(), s.right.data()}.data(), 16);
    EXPECT_FALSE(slot.isCrossfading());
}

TEST(Fx32MultiEffector, TypeChangeCrossfadesAlongTheSquareOfA743StepLine) {
    Q53710FxMultiEffector slot;
    slot.Reset();
    fx32test::Stereo32 warm(256);
    processDc(slot, warm, 10000, 256);
    processDc(slot, warm, 10000, 256);
    // The slot's own output gain of 32767/32768 turns 10000 into 9999, even with no crossfade
    // running.
    ASSERT_EQ(warm.left.back(), (32767 * 10000) >> 15); // Base at full wet

    // Decimator2 at its lowest rate holds 0 until its phase first carries
    // (frame 44), so the first 44 frames show the outgoing DC alone, faded.
    slot.SetParameter(0, 9);
    slot.SetParameter(1, 0);
    slot.SetParameter(1, 127);
    fx32test::Stereo32 s(16);
    std::vector<int32_t> out;
    // Three blocks are 48 frames, so the 45-frame crossfade ends inside the third.
    for (int block = 0; block < 3; ++block) {
        processDc(slot, s, 10000, 16);
        out.insert(out.end(), s.left.begin(), s.left.end());
        EXPECT_EQ(slot.isCrossfading(), block < 2) << block;
        // The line drops 743 per frame: 20879 after the first block, 8991 after the second, then
        // held at 0. After 44 steps 75 is left, so the 45th reaches the floor.
        EXPECT_EQ(slot.getCrossfadeGain(), std::max(0, 32767 - 743 * 16 * (block + 1))) << block;
    }
    for (int32_t i = 0; i < 44; ++i) {
        // Frame 1 as an example: g = 32024, its square shifted down gives 31296, the faded DC is
        // 9550, and the output gain makes it 9549.
        const uint32_t g = static_cast<uint32_t>(std::max(0, 32767 - 743 * i));
        const int32_t o = static_cast<int32_t>((g * g) >> 15);
        const int32_t faded = (o * 10000) >> 15;
        // The output gain comes after the crossfade. Each shift drops a fraction, so the order of
        // the steps matters for an exact match.
        ASSERT_EQ(out[static_cast<size_t>(i)], (32767 * faded) >> 15) << i;
    }
    EXPECT_EQ(slot.getCurrentEffect(), slot.getEffect(9));
}

TEST(Fx32MultiEffector, SequencerResetEndsACrossfadeAndLongBlocksPassUntouched) {
    Q53710FxMultiEffector slot;
    slot.Reset();
    fx32test::Stereo32 s(16);
    processDc(slot, s, 1000, 16);
    slot.SetParameter(0, 9);
    processDc(slot, s, 1000, 16);
    // 16 of the 45 frames have run, so the reset really has a crossfade to end.
    ASSERT_TRUE(slot.isCrossfading());
    const std::vector<velmar::pelk::MidiMessage> midi = {velmar::pelk::MidiMessage(0xF4, 3, 0, 0)};
    // No audio runs between the event and the checks, so the event itself must complete the
    // change, and it ends on the new effect, not the old one.
    slot.processEvents(midi);
    EXPECT_FALSE(slot.isCrossfading());
    EXPECT_EQ(slot.getCurrentEffect(), slot.getEffect(9));

    // A block above 2048 frames is left as it is and applies nothing pending.
    slot.SetParameter(0, 1);
    fx32test::Stereo32 big(2049, 1234);
    int32_t* io[2] = {big.left.data(), big.right.data()};
    // Calls Process directly because run() would split the buffer into blocks of 512 and stay
    // under the limit.
    slot.Process(io, 2049);
    EXPECT_EQ(big.left, std::vector<int32_t>(2049, 1234));
    // The write of FxType 1 is still waiting, so effect 9 remains current.
    EXPECT_EQ(slot.getCurrentEffect(), slot.getEffect(9));
}

TEST(Fx32MultiEffector, TempoReachesTheCurrentEffectAndACustomSetSkipsUnknownTypes) {
    // 99 and -4 name no type and are dropped. The remaining types close up, so type 10 becomes
    // FxType 1 and a write of 5 clamps to 1.
    const int32_t types[] = {0, 99, 10, -4};
    const Q53710FxMultiEffector::TypeSetManager set(types, 4);
    Q53710FxMultiEffector slot(&set);
    EXPECT_EQ(slot.getEffectCount(), 2);
    EXPECT_EQ(slot.SetParameter(0, 5), 1);
    EXPECT_STREQ(slot.getEffect(1)->getName(), "Q53710FxDecimator2");
    // Neither of the two remaining types asks for memory.
    EXPECT_EQ(slot.getLargestSize(), 0u);

    Q53710FxMultiEffector defaults;
    defaults.SetTempo(1555);
    fx32test::Stereo32 s(16);
    // One block is run before the check, so the tempo is read back after the slot has processed
    // audio.
    processDc(defaults, s, 0, 16);
    EXPECT_EQ(defaults.getTempo(), 1555);
}
