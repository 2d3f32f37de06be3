// The effect DSP base: value functions, work memory, timed events and the parameters
// every effect type shares.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "EffectFixtures.h"
#include "app/CParameter.h"

using velmar::q9app::CParameter;
using velmar::q9app::CQ9fx000Dsp;
using velmar::q9app::tagQ9fxDspRam;
using namespace zoltry_fx_test;

// The second argument counts the steps and the third is the lowest step, so 25 steps from -12 end
// at -12 + 24 = 12. Values outside 0..1 stop at the end steps, and steps outside the range stop at
// 0 or 1 on the way back.
TEST(ZoltryEffectDsp, ValueFunctionsQuantizeByTruncationAndClamp) {
    EXPECT_EQ(CParameter::Quantize(1.0f, 101, 0), 100);
    EXPECT_EQ(CParameter::Quantize(0.0f, 101, 0), 0);
    EXPECT_EQ(CParameter::Quantize(-0.5f, 25, -12), -12);
    EXPECT_EQ(CParameter::Quantize(2.0f, 25, -12), 12);
    EXPECT_EQ(CParameter::QuantizeToInt(0.5f, 3, 0), 1);
    EXPECT_FLOAT_EQ(CParameter::RegulateFromInt(150, 101, 0), 1.0f);
    EXPECT_FLOAT_EQ(CParameter::RegulateFromInt(-3, 101, 0), 0.0f);
    EXPECT_FLOAT_EQ(CParameter::Regulate(35.0f, 2.0f, 99.0f), 33.0f / 97.0f);
    EXPECT_FLOAT_EQ(CParameter::Convert(0.25f, -12.0f, 12.0f), -6.0f);
    EXPECT_TRUE(CParameter::SwitchOn(0.5f));
    EXPECT_FALSE(CParameter::SwitchOn(0.49f));
    // Every step of a range survives the trip to a normalised value and back.
    for (int s = 2; s <= 99; ++s)
        ASSERT_EQ(CParameter::Quantize(CParameter::Regulate(float(s), 2.0f, 99.0f), 98, 2), s);
    // IPower takes a whole exponent and a negative one gives the reciprocal: 2 to the -2 is 1/4.
    // Power of a negative base with a fractional exponent must give 0, where std::pow would give
    // NaN and poison later sums.
    EXPECT_FLOAT_EQ(CQ9fxDsp::IPower(2.0f, 10), 1024.0f);
    EXPECT_FLOAT_EQ(CQ9fxDsp::IPower(2.0f, -2), 0.25f);
    EXPECT_FLOAT_EQ(CQ9fxDsp::IPower(3.0f, 0), 1.0f);
    EXPECT_FLOAT_EQ(CQ9fxDsp::Power(2.0f, 3.0f), 8.0f);
    EXPECT_NEAR(CQ9fxDsp::Power(4.0f, 0.5f), 2.0f, 1e-6f);
    EXPECT_EQ(CQ9fxDsp::Power(-4.0f, 0.5f), 0.0f);
}

TEST(ZoltryEffectDsp, WorkMemoryIsAlignedAndStartsFromTheConstantAndCommonBlocks) {
    tagQ9fxDspRam* ram = CQ9fxDsp::AllocDspRam();
    ASSERT_NE(ram, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(ram) % 16, 0u);
    int64_t distance = 0;
    // A 64-bit number sits in the eight bytes just below the aligned block. Its range of 9 to 24
    // has sixteen values, one for each remainder modulo 16, and each is larger than the field
    // itself, so the field stays inside the allocation.
    std::memcpy(&distance, reinterpret_cast<unsigned char*>(ram) - 8, sizeof distance);
    EXPECT_GE(distance, 9);
    EXPECT_LE(distance, 24);
    EXPECT_EQ(ram->constants.v[17][3], -0.966796875f);
    EXPECT_EQ(ram->constants.v[20][0], 1.0f / 512.0f);
    EXPECT_EQ(ram->common.sampleRate, 31250.0f);
    EXPECT_EQ(ram->common.blockSize, 256);
    EXPECT_EQ(ram->common.switchMask, 0);
    // The work area starts silent: every byte zero.
    EXPECT_TRUE(std::all_of(ram->work, ram->work + sizeof ram->work, [](unsigned char b) { return b == 0; }));
    CQ9fxDsp::FreeDspRam(ram);
    // The alignment is the second argument; a bad one must yield null, not a misaligned block.
    EXPECT_EQ(CQ9fxDsp::AlignedAlloc(16, 12), nullptr); // not a power of two
    EXPECT_EQ(CQ9fxDsp::AlignedCalloc(16, 12), nullptr);
}

TEST(ZoltryEffectDsp, EventsLandAtTheirSampleAndOnlyOneWaitsPerBlock) {
    // Built with a null memory, the DSP has to come up with its own, which the next check relies
    // on.
    CQ9fx000Dsp dsp(nullptr, 1);
    ASSERT_NE(dsp.GetRam(), nullptr);
    float target = 0.0f, other = 0.0f;
    dsp.AddEventFloat(0, &target, 1.0f); // at once
    EXPECT_EQ(target, 1.0f);
    // An event keeps the address of its target and writes through it later, so the target must
    // stay alive until the event is decoded or cleared.
    dsp.AddEventFloat(5, &target, 2.0f);
    dsp.AddEventFloat(3, &other, 3.0f); // no room: dropped
    EXPECT_EQ(dsp.GetEventCount(), 1);
    // Sample 4 comes before the event's sample 5, so the target must keep its old value; the next
    // call reaches it.
    dsp.DecodeEvent(4);
    EXPECT_EQ(target, 1.0f);
    dsp.DecodeEvent(5);
    EXPECT_EQ(target, 2.0f);
    EXPECT_EQ(other, 0.0f);
    // The single place is emptied before the next part adds an event, as the rendering loops here
    // do after each block.
    dsp.ClearAllEvents();

    // The empty effect decodes while it copies; Reset applies what is pending at once.
    std::vector<float> l(32, 0.25f), r(32, -0.25f), ol(32), or_(32);
    float* in[2] = {l.data(), r.data()};
    float* out[2] = {ol.data(), or_.data()};
    dsp.AddEventFloat(7, &target, 4.0f);
    dsp.processReplacing(in, out, 32, 0);
    EXPECT_EQ(target, 4.0f);
    EXPECT_EQ(ol, l);
    EXPECT_EQ(or_, r);
    dsp.ClearAllEvents();
    // The offset moves the event from sample 9 to 5. Reset must then apply it without any sample
    // being rendered, and leave nothing waiting.
    dsp.AddEventFloat(9, &target, 5.0f);
    dsp.OffsetAllEvents(-4);
    dsp.Reset();
    EXPECT_EQ(target, 5.0f);
    EXPECT_EQ(dsp.GetEventCount(), 0);
}

TEST(ZoltryEffectDsp, SharedParametersLevelSwitchAndTheTypeChangeHandshake) {
    for (int type : {0, 1, 4, 20}) {
        auto dsp = MakeCurrent(type);
        dsp->SetParameter(5, 0.0f, 0);
        // Parameter 3 then 4: the level is 4's; 4 itself always reads 1.
        dsp->SetParameter(3, 0.3f, 0);
        dsp->SetParameter(4, 0.7f, 0);
        EXPECT_FLOAT_EQ(dsp->GetParameter(3), 0.7f) << type;
        EXPECT_EQ(dsp->GetParameter(4), 1.0f) << type;
        EXPECT_EQ(dsp->QuantizeParameter(3, dsp->GetParameter(3)), 70);
        EXPECT_EQ(dsp->GetParameter(5), 0.0f);
        EXPECT_FLOAT_EQ(dsp->RegulateParameter(3, 25), 0.25f);
        EXPECT_EQ(dsp->RegulateParameter(5, 1), 1.0f);
        EXPECT_EQ(dsp->GetParameter(40), 0.0f);
        EXPECT_FALSE(dsp->IsChanging());
        dsp->DryOutEffect();
        // No block runs between the two calls: with the switch off, the type is ready to change at
        // once. The level reads 0 until the change, although 0.7 was set.
        EXPECT_TRUE(dsp->IsTimeToChangeEffect());
        EXPECT_EQ(dsp->GetParameter(3), 0.0f);
        dsp->OnFxChanged();
        EXPECT_FALSE(dsp->IsChanging());
    }
    // A fresh type starts switched off: its output is the dry input.
    auto reverb = MakeCurrent(1);
    // MakeCurrent has turned the switch on, so handing the memory in again is what puts the type
    // back into its starting state.
    reverb->SetRam(reverb->GetRam());
    EXPECT_EQ(reverb->GetParameter(5), 0.0f);
    EXPECT_EQ(reverb->GetParameterDefault(3), 0.4f);
    EXPECT_TRUE(reverb->IsDriedOut());
}

TEST(ZoltryEffectDsp, AnEffectWithoutWorkMemoryNeverRuns) {
    tagQ9fxDspRam* ram = CQ9fxDsp::AllocDspRam();
    ASSERT_NE(ram, nullptr);
    {
        // The inner scope destroys the DSP before the test frees the block it was created on.
        std::unique_ptr<CQ9fxDsp> dsp(velmar::q9app::Q9fxType(1).create(ram, 1));
        dsp->SetRam(nullptr);
        dsp->Reset();
        dsp->OnFxChanged();
        dsp->SetParameter(5, 1.0f, 0);
        dsp->SetParameter(20, 0.5f, 0);
        // The outputs start at 7, which is neither silence nor the input's 0.5, so a cleared
        // buffer or a dry copy would both show up as a change.
        std::vector<float> l(32, 0.5f), r(32, 0.5f), ol(32, 7.0f), or_(32, 7.0f);
        float* in[2] = {l.data(), r.data()};
        float* out[2] = {ol.data(), or_.data()};
        dsp->processReplacing(in, out, 32, 0);
        EXPECT_EQ(ol, std::vector<float>(32, 7.0f));
        EXPECT_EQ(dsp->GetParameter(5), 0.0f);
        EXPECT_TRUE(dsp->IsDriedOut());
    }
    CQ9fxDsp::FreeDspRam(ram);
}

// A timed change inside a block lands at its sample: the block rendered in one call equals
// the same block rendered in two calls split at the event's sample, bit for bit, for the
// level (the wet gain glides from there) and for a type's own parameter.
TEST(ZoltryEffectDsp, ATimedChangeInsideABlockRendersAsTheBlockSplitAtItsSample) {
    for (int type : {1, 2, 3, 4, 5, 6, 24}) {
        SCOPED_TRACE(type);
        // Level 60 mixes dry and wet signal, so a wrong time for either part changes the output.
        auto one = MakeCurrent(type, 60), split = MakeCurrent(type, 60);
        std::vector<float> l(32), r(32);
        int sample = 0;
        auto fill = [&] {
            for (int i = 0; i < 32; ++i, ++sample) {
                l[size_t(i)] = 0.4f * std::sin(0.05f * float(sample));
                r[size_t(i)] = 0.3f * std::cos(0.031f * float(sample));
            }
        };
        for (int block = 0; block < 200; ++block) {
            fill();
            // Rendering is in place and overwrites the input, so the second instance needs its
            // copy first.
            std::vector<float> l2 = l, r2 = r;
            float* a[2] = {l.data(), r.data()};
            float* b[2] = {l2.data(), r2.data()};
            one->processReplacing(a, a, 32, 0);
            split->processReplacing(b, b, 32, 0);
            one->ClearAllEvents();
            split->ClearAllEvents();
        }
        const struct {
            int id, at;
            float value;
        } changes[] = {{3, 13, 0.25f}, {20, 5, 0.8f}, {3, 31, 0.9f}, {20, 1, 0.1f}};
        for (const auto& change : changes) {
            fill();
            std::vector<float> l2 = l, r2 = r;
            one->SetParameter(change.id, change.value, change.at);
            split->SetParameter(change.id, change.value, change.at);
            float* a[2] = {l.data(), r.data()};
            one->processReplacing(a, a, 32, 0);
            float* b[2] = {l2.data(), r2.data()};
            split->processReplacing(b, b, change.at, 0);
            // The first call covers samples 0 to at - 1 and leaves the event waiting. Moving it
            // back by the same count puts it on sample 0 of the rest: for 13, the calls are 13 and
            // 19 samples long.
            split->OffsetAllEvents(-change.at);
            float* rest[2] = {l2.data() + change.at, r2.data() + change.at};
            split->processReplacing(rest, rest, 32 - change.at, 0);
            one->ClearAllEvents();
            split->ClearAllEvents();
            ASSERT_EQ(l, l2) << "id " << change.id;
            ASSERT_EQ(r, r2) << "id " << change.id;
        }
    }
}
