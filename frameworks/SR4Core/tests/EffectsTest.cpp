/*
 * Checks a VST 2 effect plug-in from the outside, as a host would drive it, and its DSP base class
 * and utilities directly. Plug-in tests build an effect around a fake host callback, run blocks
 * until the start-up type switch has finished, change parameters or send MIDI, then read the edit
 * buffer, the switch state or posted notifications. The callback and the tests share three
 * globals: a target effect, type requests to inject during processing, and the types reported
 * back. A test that uses them sets the target just before one block and nulls it right after. The
 * DSP tests skip the plug-in and compare displays, queue behaviour and the shared RAM words.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "effects/FxUtility.h"
#include "effects/Q7240FxVst.h"
#include "foundation/NotificationCenter.h"
#include "util/Nqt.h"
#include "util/NqtMutex.h"

using Q7240::CParameter;

namespace {

// Null keeps the callback passive; while it is set, a time query from the plug-in triggers the
// queued requests. It does not own the effect, so it has to be null again before that effect is
// destroyed.
CQ7240FxVst* gSwitchTarget = nullptr;
// Normalised values for parameter 15, sent in order at the first time query and then dropped.
std::vector<float> gRequestsInProcess;
std::vector<uint32_t> gReportedTypes;

// Gives a test a foothold inside ProcessReplacing: the plug-in asks the host for the time while it
// renders, and the answer to that query is used to call SetParameter mid-block. Returning 0 means
// no time information is supplied.
long long effectHost(AEffect*, int opcode, int, long long value, void*, float) {
    if (opcode == audioMasterGetTime && gSwitchTarget) {
        for (float v : gRequestsInProcess)
            gSwitchTarget->SetParameter(15, v, 0);
        // Without this a second time query would send the same requests again.
        gRequestsInProcess.clear();
    }
    if (opcode == audioMasterVendorSpecific)
        gReportedTypes.push_back(uint32_t(value));
    return 0;
}

struct EffectDeleter {
    void operator()(CQ7240FxVst* e) const { delete e; }
};

// Goes through the exported factory. The SDK's base class stores its own pointer in the void*
// field, so the cast returns to AudioEffect* before stepping down to the derived class; casting
// straight to the derived type could give a wrong address. The returned pointer owns the effect.
std::unique_ptr<CQ7240FxVst, EffectDeleter> makeEffect(float rate) {
    AEffect* record = Q7240CreateEffectInstance(&effectHost, 0);
    auto* effect = static_cast<CQ7240FxVst*>(static_cast<AudioEffect*>(record->object));
    effect->SetSampleRate(rate);
    return std::unique_ptr<CQ7240FxVst, EffectDeleter>(effect);
}

// Only moves time forward: a constant signal is processed in place and the result thrown away.
// Fade counters and smoothers advance by the given number of frames.
void processBlock(CQ7240FxVst& effect, int frames) {
    std::vector<float> l(size_t(frames), 0.1f), r(size_t(frames), 0.1f);
    float* io[2] = {l.data(), r.data()};
    effect.ProcessReplacing(io, io, frames);
}

} // namespace

TEST(SR4FxParameter, QuantizeToIntTruncatesWithItsHalfStepShift) {
    // On a 20-step range 0.5 lands at 0.5 * 19 = 9.5, exactly between two steps, and the lower one
    // is taken. Compare 0.77 on 55 steps below: 0.77 * 54 = 41.58 goes up to 42.
    EXPECT_EQ(CParameter::QuantizeToInt(0.5f, 20, 0), 9);
    EXPECT_EQ(CParameter::QuantizeToInt(1.0f, 13, 0), 12);
    EXPECT_EQ(CParameter::QuantizeToInt(0.0f, 13, 0), 0);
    // Each step index has to survive the trip to a float and back, since k / 12 is rarely exact
    // and a plain truncation could fall to k - 1.
    for (int k = 0; k <= 12; ++k)
        EXPECT_EQ(CParameter::QuantizeToInt(CParameter::RegulateFromInt(k, 13, 0), 13, 0), k);
    EXPECT_EQ(CParameter::Quantize(0.999f, 2, 0), 1);
    EXPECT_EQ(CParameter::Quantize(0.49f, 2, 0), 0);
    EXPECT_EQ(CParameter::QuantizeToInt(0.77f, 55, 0), 42);
    // A range of one step has no span to divide by; the result is 0 rather than a division by
    // zero.
    EXPECT_FLOAT_EQ(CParameter::RegulateFromInt(5, 1, 0), 0.0f);
}

TEST(SR4FxParameter, TapersCoefficientsAndTempo) {
    using namespace Q7240;
    EXPECT_FLOAT_EQ(CTaper::LFOFreq1Taper(100), 2.0f);
    EXPECT_FLOAT_EQ(CTaper::LFOFreq1Taper(160), 5.0f);
    EXPECT_FLOAT_EQ(CTaper::LFOFreq1Taper(210), 10.0f);
    EXPECT_FLOAT_EQ(CTaper::LFOFreq1DModAmountTaper(-80), -5.0f);
    // Neighbouring indices 90 and 91 give 1/10 and 1/11, and 131 gives exactly 0.
    EXPECT_FLOAT_EQ(CTaper::PiecewiseLinear1Taper(90), 0.1f);
    EXPECT_FLOAT_EQ(CTaper::PiecewiseLinear1Taper(91), 1.0f / 11.0f);
    EXPECT_FLOAT_EQ(CTaper::PiecewiseLinear1Taper(131), 0.0f);
    EXPECT_FLOAT_EQ(CTaper::DelayTime1Taper(99), 9.9f);
    EXPECT_FLOAT_EQ(CTaper::DelayTime1Taper(100), 10.0f);
    // One beat at 120 BPM is 60 / 120 = 0.5 s, hence 500 ms. The next line expects 4 Hz, a period
    // of 250 ms or half a beat.
    EXPECT_FLOAT_EQ(CTempo::ConvertBPMToTime(120, 6, 1000), 500.0f);
    EXPECT_FLOAT_EQ(CEffectBPM::ConvertBPMToFreq(120, 4, 1), 4.0f);
    float w = 0;
    // Fills w as well as returning beta, so it must run before the coefficient call that takes
    // both.
    const float t = CEqualizer::CalculatePeakingBeta(1000, 0.7f, &w, 48000);
    SEQCoefficients c;
    CEqualizer::CalculatePeakingCoefficients(1.0f, t, w, &c);
    // At unity gain the numerator must cancel the denominator. The feedback terms are stored
    // negated, so cancelling means b1 = -a1 and b2 = -a2, which leaves a flat filter.
    EXPECT_FLOAT_EQ(c.b0, 1.0f);
    EXPECT_FLOAT_EQ(c.b2, -c.a2);
    EXPECT_FLOAT_EQ(c.b1, -c.a1);
    // 1.4922565 is 0.95 * pi/2. The angle is held short of the tangent's pole at pi/2, so beta
    // stays finite at about 12.7 for this extreme band.
    EXPECT_NEAR(CEqualizer::CalculatePeakingBeta(20000, 0.1f, &w, 48000), std::tan(1.4922565f), 1e-3);
}

TEST(SR4FxPlugin, IdentityPinsAndCapabilities) {
    auto effect = makeEffect(44100.0f);
    VstPinProperties pin;
    // Two input pins exist, 0 and 1, so index 2 is the first one refused.
    EXPECT_FALSE(effect->getInputProperties(2, &pin));
    ASSERT_TRUE(effect->getInputProperties(1, &pin));
    EXPECT_STREQ(pin.label, "Rch");
    // In the VST 2 convention -1 is a definite no and 1 a yes; 0 would mean not known.
    EXPECT_EQ(effect->canDo(const_cast<char*>("sendVstEvents")), -1);
    EXPECT_EQ(effect->canDo(const_cast<char*>("receiveVstMidiEvent")), 1);
    EXPECT_EQ(effect->getVendorVersion(), 0x01030000);
    // Parameter 15 selects the effect type, and each change starts a full switch, so hosts may not
    // automate it; its neighbour 14 is allowed.
    EXPECT_FALSE(effect->canParameterBeAutomated(15));
    EXPECT_TRUE(effect->canParameterBeAutomated(14));
}

// Twenty milliseconds is 882 frames at 44100 Hz, but the expected length is 880; at 48000 Hz it is
// exactly 960.
TEST(SR4FxPlugin, TypeSwitchFadesThenMutesForTwentyMillisecondsEach) {
    struct Case {
        float rate;
        int frames;
    } cases[] = {{44100.0f, 880}, {48000.0f, 960}};
    for (const auto& c : cases) {
        auto effect = makeEffect(c.rate);
        EXPECT_EQ(effect->GetSwitchLength(), c.frames);
        // 4096 frames outlast both start-up phases, 2 * 960 at most, so the asserts below begin
        // from an idle state.
        for (int i = 0; i < 16; ++i)
            processBlock(*effect, 256);
        ASSERT_EQ(effect->GetFadingDsp(), nullptr);
        ASSERT_EQ(effect->GetSwitchMute(), 0.0f);
        // Parameter 15 at 0.5 selects slot 9, the decimator, with its defaults.
        effect->SetParameter(15, 0.5f, 0);
        EXPECT_EQ(effect->GetFxType(), Q7240FourCC("dm1 "));
        // The edit buffer holds the value of the chosen slot, 9 / 19, and not the 0.5 that was
        // passed in.
        EXPECT_FLOAT_EQ(effect->GetEditBuffer().params[15], 9.0f / 19.0f);
        EXPECT_NE(effect->GetFadingDsp(), nullptr);
        // The switch has started but no frame has used it up yet, so the counter is still at full
        // length.
        EXPECT_EQ(effect->GetSwitchCounter(), c.frames);
        int fadeBlocks = 0, muteBlocks = 0;
        // The phases run one after the other: first the old DSP fades until it is let go, then the
        // mute counts down. Both loops can end only at a block boundary.
        while (effect->GetFadingDsp()) {
            processBlock(*effect, 256);
            ++fadeBlocks;
        }
        while (effect->GetSwitchMute() > 0.0f) {
            processBlock(*effect, 256);
            ++muteBlocks;
        }
        EXPECT_EQ(fadeBlocks, (c.frames + 255) / 256) << c.rate;
        // 880 frames need (880 + 255) / 256 = 4 blocks. The 144 frames left in the last fade block
        // do not shorten the mute: with them it would need 736 frames, or 3 blocks.
        EXPECT_EQ(muteBlocks, (c.frames + 255) / 256) << c.rate;
    }
}

TEST(SR4FxPlugin, SwitchRequestedDuringProcessingWaitsForTheBlockEndAndTheLastWins) {
    auto effect = makeEffect(44100.0f);
    for (int i = 0; i < 16; ++i)
        processBlock(*effect, 256);
    gSwitchTarget = effect.get();
    // Two different types are requested within one block, slots 10 and 16. Just the last may take
    // effect, with a single report to the host.
    gRequestsInProcess = {CParameter::RegulateFromInt(10, 20, 0), CParameter::RegulateFromInt(16, 20, 0)};
    // Building the effect may already have reported a type, so the list is emptied before the
    // block under test.
    gReportedTypes.clear();
    processBlock(*effect, 256);
    gSwitchTarget = nullptr;
    EXPECT_EQ(effect->GetFxType(), Q7240FourCC("rvh1"));
    ASSERT_EQ(gReportedTypes.size(), 1u);
    EXPECT_EQ(gReportedTypes[0], Q7240FourCC("rvh1"));
    EXPECT_NE(effect->GetFadingDsp(), nullptr); // the switch starts after the block
}

TEST(SR4FxPlugin, EffectOffDuringMuteStaysBypassedAndBackModeLatches) {
    auto effect = makeEffect(44100.0f);
    effect->SetParameter(15, 0.5f, 0);
    // One block of 1024 frames is longer than the 880-frame fade, which puts the effect in its
    // mute phase.
    processBlock(*effect, 1024);
    // For parameter 0 the value 0 reads as On and 1 as Off. Asking for On during the mute still
    // leaves the running DSP at 1, bypassed.
    effect->SetParameter(0, 0.0f, 0);
    EXPECT_EQ(effect->GetCurrentDsp()->GetParameter(0), 1.0f);
    effect->SetParameter(13, 1.0f, 0);
    effect->SetParameter(13, 0.0f, 0);
    // Program index -1 reads the live edit buffer. Parameter 13 stays at 1 once set, whatever is
    // written later.
    EXPECT_EQ(effect->GetParameter(-1, 13), 1.0f);
}

TEST(SR4FxPlugin, NoEffectPassesTheDryInputOnceSettled) {
    auto effect = makeEffect(44100.0f);
    for (int i = 0; i < 40; ++i)
        processBlock(*effect, 256);
    std::vector<float> l(256), r(256);
    for (int i = 0; i < 256; ++i)
        l[size_t(i)] = r[size_t(i)] = 0.5f * std::sin(0.05f * float(i));
    // Processing is in place, so the input must be copied before it is overwritten.
    const std::vector<float> dry = l;
    float* io[2] = {l.data(), r.data()};
    effect->ProcessReplacing(io, io, 256);
    // Input and output gains default to fader entry 42 (0 dB), wet 1.
    for (int i = 0; i < 256; ++i)
        ASSERT_NEAR(l[size_t(i)], dry[size_t(i)], 2e-3f) << i;
}

TEST(SR4FxDsp, EventQueueAppliesInTimeAndFlushesWhenFull) {
    // The second argument gives the queue four places, which the loop below fills.
    CFx000Dsp dsp(nullptr, 4);
    float target[5] = {};
    for (int i = 0; i < 4; ++i)
        dsp.AddEventFloat(i + 1, &target[i], 1.0f);
    EXPECT_EQ(dsp.PendingEvents(), 4);
    // The fifth event finds the queue full. The four waiting ones are applied at once, ahead of
    // their time, and the new one is then queued alone.
    dsp.AddEventFloat(9, &target[4], 2.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(target[i], 1.0f);
    EXPECT_EQ(target[4], 0.0f);
    EXPECT_EQ(dsp.PendingEvents(), 1);
    float now = 0.0f;
    // A delay of 0 writes straight to the target without passing through the queue.
    dsp.AddEventFloat(0, &now, 3.0f);
    EXPECT_EQ(now, 3.0f);
    // Clearing drops the pending event without applying it, so its target keeps 0.
    dsp.ClearAllEvents();
    EXPECT_EQ(target[4], 0.0f);
}

// With no event due and the smoothers settled, the no-effect frame renders four samples at
// a time: its output, the flushed input and the meters are those of the frame sample by
// sample (which an event due later in the block keeps to).
TEST(SR4FxDsp, SettledFrameEqualsTheFrameSampleBySample) {
    // 203 is 50 * 4 + 3, so the frames left over after the groups of four are covered too.
    constexpr int kFrames = 203;
    std::vector<float> signal(2 * kFrames);
    for (int i = 0; i < 2 * kFrames; ++i)
        signal[size_t(i)] =
            i % 17 == 0 ? 1e-12f : 1.7f * std::sin(0.05f * float(i)) - (i % 5 == 0 ? 0.3f : 0.0f);
    for (bool accumulate : {false, true}) {
        CFx000Dsp fast(nullptr, 4), reference(nullptr, 4);
        float dummy = 0.0f;
        for (CFx000Dsp* dsp : {&fast, &reference}) {
            dsp->SetSampleRate(48000.0f);
            std::vector<float> l(kFrames, 0.25f), r(kFrames, -0.25f);
            float* io[2] = {l.data(), r.data()};
            for (int i = 0; i < 200; ++i)
                dsp->ProcessReplacing(io, io, kFrames);
        }
        const tagQ7240FxDspRam* ram = fast.GetRam();
        for (int k = 0; k < 4; ++k) {
            const float s = ram->common[kRamState + k].f;
            // Confirms that one more smoother step returns exactly the same state. Unless the
            // values are truly settled, both objects would take the sample-by-sample path and the
            // comparison would prove nothing.
            ASSERT_EQ(ram->common[kRamInput + k].f + s * ram->common[kRamCoeff + k].f - 0.01f, s) << k;
        }
        // Due 10 frames after the block ends, this event never changes the block; its presence
        // alone holds the reference to the slow path.
        reference.AddEventFloat(kFrames + 10, &dummy, 1.0f);
        // The outputs start at 0.5, not 0, so adding to them and replacing them give different
        // results.
        std::vector<std::vector<float>> in(2), out(2, std::vector<float>(2 * kFrames, 0.5f));
        for (CFx000Dsp* dsp : {&fast, &reference}) {
            const size_t which = dsp == &fast ? 0 : 1;
            in[which] = signal;
            float* i2[2] = {in[which].data(), in[which].data() + kFrames};
            float* o2[2] = {out[which].data(), out[which].data() + kFrames};
            if (accumulate)
                dsp->Process(i2, o2, kFrames);
            else
                dsp->ProcessReplacing(i2, o2, kFrames);
        }
        // The input buffers are compared as well, because processing writes the flushed samples
        // back into them.
        EXPECT_EQ(in[0], in[1]);
        EXPECT_EQ(out[0], out[1]);
        // Meters are compared as integers, that is bit for bit.
        for (int w : {int(kRamInPeak), kRamInPeak + 1, int(kRamOutPeak), kRamOutPeak + 1})
            EXPECT_EQ(fast.GetRam()->common[w].i, reference.GetRam()->common[w].i) << w;
    }
}

TEST(SR4FxDsp, CommonParametersAndDisplays) {
    CFx000Dsp dsp(nullptr, 4);
    EXPECT_EQ(dsp.SetParameter(0, 0.5f, 0), 1.0f);
    EXPECT_EQ(dsp.GetParameterDisplay(0, 0.5f), "Off");
    EXPECT_EQ(dsp.GetParameterDisplay(0, 0.49f), "On");
    EXPECT_FLOAT_EQ(CQ7240FxDsp::sm_afFaderCurve[42], 1.0f);
    // Entry 42 is 0 dB, and twelve entries higher is +6 dB, about 1.995.
    EXPECT_NEAR(CQ7240FxDsp::sm_afFaderCurve[54], std::pow(10.0f, 6.0f / 20.0f), 1e-6f);
    EXPECT_EQ(dsp.GetParameterDisplay(2, 0.0f), "  -oo   ");
    EXPECT_EQ(dsp.SetParameter(16, 1.0f, 0), 1.0f);
    // A modulation slot n keeps its source at 16 + 4n, its amount at 17 + 4n and its value at 18 +
    // 4n. With source 0 the value counts for nothing, even at its maximum.
    dsp.SetParameter(16, 0.0f, 0);
    dsp.SetParameter(18, 1.0f, 0);
    EXPECT_EQ(dsp.CalcDModSrcValue(0), 0.0f);
    dsp.SetParameter(1, 0.5f, 0);
    // Parameters 4, 5 and 6 are the same trio for the dry/wet modulation. All at full, they take
    // the target from 0.5 to 1.0.
    dsp.SetParameter(4, 1.0f, 0);
    dsp.SetParameter(5, 1.0f, 0);
    dsp.SetParameter(6, 1.0f, 0);
    EXPECT_FLOAT_EQ(dsp.GetRam()->common[kRamTarget + 1].f, 1.0f);
    EXPECT_EQ(CQ7240FxDsp::DryWetToString(0.5f), "050:050");
    EXPECT_EQ(CQ7240FxDsp::DryWetToStringS(0.5f), "100: 000");
    // The sign comes from the value before rounding, so -0.04 shows a minus in front of 0.0.
    EXPECT_EQ(CQ7240FxDsp::FloatToString3_1S(-0.04f), "-  0.0");
    EXPECT_EQ(CQ7240FxDsp::FloatToString3_1S(0.0f), "   0.0");
    // The argument is the inverse of the ratio shown: 0.25 gives 4:1, and 0 is shown as infinity.
    EXPECT_EQ(CQ7240FxDsp::RatioToString(0.0f), "oo  :1");
    EXPECT_EQ(CQ7240FxDsp::RatioToString(0.25f), "4.000:1");
    // The field holds eight characters, so 99999999 is the largest number printed in digits.
    EXPECT_EQ(CQ7240FxDsp::LongToString(100000000), " Huge!  ");
    EXPECT_EQ(CQ7240FxDsp::LongToString(99999999), "99999999");
    EXPECT_EQ(CQ7240FxDsp::Power(0.0f, 2.5f), 0.0f);
    EXPECT_EQ(CQ7240FxDsp::HzToStringCutoff(1000.0f), " 1.00k");
    EXPECT_EQ(CQ7240FxDsp::HzToStringCutoff(440.0f), "440.00");
    EXPECT_EQ(CQ7240FxDsp::HzToStringCutoffThru(20001.0f), "Thru ");
    EXPECT_EQ(CQ7240FxDsp::TimeToString(1234.0f), "1234");
    EXPECT_EQ(CQ7240FxDsp::TimeToString(12.345f), "12.35");
    EXPECT_EQ(CQ7240FxDsp::PanToString(0.0f), "Center");
    EXPECT_EQ(CQ7240FxDsp::PanToString(-0.5f), "L0.50");
    EXPECT_EQ(CQ7240FxDsp::FloatToString2_1S(-3.26f), "- 3.3");
    EXPECT_EQ(CQ7240FxDsp::FloatToString2_2S(0.0f), "  0.00");
    EXPECT_EQ(CQ7240FxDsp::TempoToString(19.0f), "MIDI");
    EXPECT_EQ(CQ7240FxDsp::TempoToString(120.0f), "120.0");
    EXPECT_EQ(CQ7240FxDsp::BaseNoteToString(1.0f), "1/1");
    dsp.SetSampleRate(48000.0f);
    // The share of the remaining distance a smoother keeps per frame. At 0.9868 about 75 frames,
    // or 1.6 ms at 48000 Hz, cover 63 percent of a move.
    EXPECT_NEAR(dsp.GetRam()->common[kRamCoeff].f, 0.98680f, 1e-5f);
}

TEST(SR4Utilities, AlignedAllocationSwapsAndFiles) {
    void* p = NqtAlignedAlloc(100, 16);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    uint64_t distance = 0;
    // Eight bytes just below the aligned pointer hold a distance. The accepted range is those 8
    // bytes plus 1 to 16 bytes of alignment, thus 9 to 24.
    std::memcpy(&distance, static_cast<char*>(p) - 8, 8);
    EXPECT_GE(distance, 9u);
    EXPECT_LE(distance, 24u);
    NqtAlignedFree(p);
    NqtAlignedFree(nullptr);
    // The zeroed form: aligned, every byte zero (the DSP's work area relies on it), freed alike.
    for (unsigned long size : {100ul, 1ul << 21}) {
        auto* zeroed = static_cast<unsigned char*>(NqtAlignedCalloc(size, 16));
        ASSERT_NE(zeroed, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(zeroed) % 16, 0u);
        EXPECT_TRUE(std::all_of(zeroed, zeroed + size, [](unsigned char b) { return b == 0; })) << size;
        NqtAlignedFree(zeroed);
    }
    unsigned char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The count is in 32-bit words, so 2 covers all eight bytes; a count of 0 must leave them
    // alone.
    NqtSwap32Array(bytes, 2);
    const unsigned char swapped[8] = {4, 3, 2, 1, 8, 7, 6, 5};
    EXPECT_EQ(std::memcmp(bytes, swapped, 8), 0);
    NqtSwap32Array(bytes, 0);
    EXPECT_EQ(std::memcmp(bytes, swapped, 8), 0);
    Nqt::File file;
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // A file that was never opened reads 0 bytes, leaves the buffer as it was and cannot be
    // closed.
    EXPECT_EQ(file.Read(buffer, 4), 0u);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_FALSE(file.Close());
    EXPECT_FALSE(file.Open("/nonexistent/folder/file", 9));
}

TEST(SR4Utilities, MutexIsRecursive) {
    CNqtMutex mutex;
    ASSERT_TRUE(mutex.Create());
    EXPECT_TRUE(mutex.Lock());
    // The same thread locks again while it holds the mutex; a non-recursive one would block here
    // or fail. Each lock needs its own unlock.
    EXPECT_TRUE(mutex.Lock());
    EXPECT_TRUE(mutex.Unlock());
    EXPECT_TRUE(mutex.Unlock());
    EXPECT_TRUE(mutex.Destroy());
    EXPECT_FALSE(mutex.Lock());
}

TEST(SR4FxPlugin, DModChangesPostTheirNotificationButNeverFromTheRenderPath) {
    auto effect = makeEffect(44100.0f);
    struct Seen {
        int dmod;
        double amount;
        int side;
    };
    std::vector<Seen> seen;
    auto& center = fnd::NotificationCenter::defaultCenter();
    // The centre is shared by the whole process and the handler writes to a local vector, so the
    // observer must be removed before that vector goes away.
    const auto id =
        center.addObserver(CQ7240FxVst::kDModNotificationName, nullptr, [&](const fnd::Notification& n) {
            const auto* info = static_cast<const fnd::Value*>(n.object);
            seen.push_back({int((*info)["iDMod"].asInt()), (*info)["fDModAmount"].asDouble(),
                            int((*info)["iFxSide"].asInt())});
        });
    for (int i = 0; i < 16; ++i)
        processBlock(*effect, 256);
    effect->SetParameter(1, 1.0f, 0); // delivers what the start-up switch held back
    EXPECT_EQ(seen.size(), 5u);
    seen.clear();
    // Parameter 17 is the amount of slot 0, which is why exactly one notification with iDMod 0
    // arrives.
    effect->SetParameter(17, 0.75f, 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].dmod, 0);
    EXPECT_NEAR(seen[0].amount, 0.75, 1e-6);
    EXPECT_EQ(seen[0].side, 0);

    // A type switch carried out at the end of a block re-sends the defaults without posting.
    seen.clear();
    gSwitchTarget = effect.get();
    gRequestsInProcess = {CParameter::RegulateFromInt(9, 20, 0)};
    processBlock(*effect, 256);
    gSwitchTarget = nullptr;
    EXPECT_TRUE(seen.empty());
    effect->SetParameter(1, 0.5f, 0);
    EXPECT_EQ(seen.size(), 5u); // the dry/wet DMod and the four slots, held back until now
    center.removeObserver(id);
}

TEST(SR4FxMidi, MidiBecomesDModSourcesAndPostsOffTheAudioSide) {
    auto effect = makeEffect(44100.0f);
    for (int i = 0; i < 16; ++i)
        processBlock(*effect, 256);
    // Dry/wet DMod source: Gate 1 + Damper (2); slot 0 source: Note No. (5); slot 1: CC3 (11).
    effect->SetParameter(4, CParameter::RegulateFromInt(2, 13, 0), 0);
    effect->SetParameter(16, CParameter::RegulateFromInt(5, 13, 0), 0);
    effect->SetParameter(20, CParameter::RegulateFromInt(11, 13, 0), 0);
    std::vector<int> posted;
    auto& center = fnd::NotificationCenter::defaultCenter();
    const auto id = center.addObserver(CQ7240FxVst::kDModNotificationName, nullptr,
                                       [&](const fnd::Notification&) { posted.push_back(1); });
    // Delivers what the setup above left pending, so that later entries can only come from the
    // MIDI messages.
    effect->PostPendingNotifications();
    posted.clear();

    effect->MidiProc(0x90, 64, 127, 0);
    EXPECT_TRUE(posted.empty());
    EXPECT_FLOAT_EQ(effect->GetEditBuffer().params[6], 1.0f);
    // Bipolar sources map to (value - 1) / 126, so note 64 gives 0.5, 1 gives 0 and 127 gives 1.
    EXPECT_NEAR(effect->GetEditBuffer().params[18], 63.0f / 126.0f, 1e-6f);
    effect->MidiProc(0xB0, 64, 127, 0);
    // The damper is down, so the note-off must not close the gate. Releasing the damper then
    // brings the value back to its neutral 0.5.
    effect->MidiProc(0x80, 64, 0, 0);
    EXPECT_FLOAT_EQ(effect->GetEditBuffer().params[6], 1.0f);
    effect->MidiProc(0xB0, 64, 0, 0);
    EXPECT_FLOAT_EQ(effect->GetEditBuffer().params[6], 0.5f);
    effect->MidiProc(0xB0, 16, 1, 0);
    EXPECT_FLOAT_EQ(effect->GetEditBuffer().params[22], 0.0f);
    effect->PostPendingNotifications();
    EXPECT_FALSE(posted.empty());

    // With global parameter 4 at 0 the controller message is filtered out. Value 127 would have
    // moved parameter 22 to 1.0, but it stays at 0.
    effect->SetGlobalParameterInt(4, 0, 0);
    EXPECT_TRUE(effect->MidiFilter(0xB0, 16, 127));
    effect->MidiProc(0xB0, 16, 127, 0);
    EXPECT_FLOAT_EQ(effect->GetEditBuffer().params[22], 0.0f);
    effect->SetGlobalParameterInt(8, 0, 0);
    // Writing 0 does not stick; the value reads back as 1.
    EXPECT_EQ(effect->GetGlobalParameterInt(8), 1);
    center.removeObserver(id);
}

TEST(SR4FxMidi, ProgramReloadStartsFromTheLiveControllersPressureAndBend) {
    auto effect = makeEffect(44100.0f);
    // Dry/wet from CC1 (unipolar), slot 0 from the bend, slot 1 from pressure, slot 2 from CC3
    // (controller 16, bipolar).
    effect->SetParameter(4, CParameter::RegulateFromInt(9, 13, 0), 0);
    effect->SetParameter(16, CParameter::RegulateFromInt(8, 13, 0), 0);
    effect->SetParameter(20, CParameter::RegulateFromInt(7, 13, 0), 0);
    effect->SetParameter(24, CParameter::RegulateFromInt(11, 13, 0), 0);
    // Stored while no controller has moved, so the program holds neutral values that the final
    // check can compare against.
    ASSERT_TRUE(effect->WriteProgram(1));

    // A program load runs a full type switch; the new algorithm is reset when the fade ends.
    auto reload = [&] {
        effect->SetProgram(1, 0);
        for (int i = 0; i < 16; ++i)
            processBlock(*effect, 256);
    };
    // Untouched controllers are at their reset positions: bipolar CC3 centred, bend centred.
    reload();
    EXPECT_FLOAT_EQ(effect->GetEditBuffer().params[6], 0.5f);
    // The bend is 14 bits wide with its centre at 8192, hence (8192 - 1) / 16382 = 0.5. Data bytes
    // 127 and 127 make 16383, which maps to 1.0.
    EXPECT_FLOAT_EQ(effect->GetEditBuffer().params[18], 8191.0f / 16382.0f);
    EXPECT_FLOAT_EQ(effect->GetEditBuffer().params[22], 0.5f);
    EXPECT_NEAR(effect->GetEditBuffer().params[26], 63.0f / 126.0f, 1e-6f);

    effect->MidiProc(0xB0, 1, 127, 0);
    effect->MidiProc(0xE0, 127, 127, 0);
    effect->MidiProc(0xD0, 127, 0, 0);
    effect->MidiProc(0xB0, 16, 1, 0);
    reload();
    EXPECT_FLOAT_EQ(effect->GetEditBuffer().params[6], 1.0f);
    EXPECT_FLOAT_EQ(effect->GetEditBuffer().params[18], 1.0f);
    EXPECT_FLOAT_EQ(effect->GetEditBuffer().params[22], 1.0f);
    EXPECT_FLOAT_EQ(effect->GetEditBuffer().params[26], 0.0f);
    // The stored program keeps its neutral values; only the playing copy follows the controllers.
    EXPECT_FLOAT_EQ(effect->GetStoredProgram(1).params[6], 0.5f);
}

TEST(SR4FxPlugin, HostEntryPointsReachTheirOperations) {
    auto effect = makeEffect(44100.0f);
    AEffect* record = effect->getAeffect();
    // Calls through the C record with raw opcodes, the way a host does, so the opcode routing is
    // tested along with the operations.
    auto dispatch = [&](int opcode, int index, intptr_t value, void* ptr) {
        return record->dispatcher(record, opcode, index, value, ptr, 0.0f);
    };
    char name[64] = "Bright Room";
    dispatch(effSetProgramName, 0, 0, name);
    char text[64] = {};
    dispatch(effGetProgramName, 0, 0, text);
    EXPECT_STREQ(text, "Bright Room");
    EXPECT_EQ(dispatch(effGetProgramNameIndexed, 0, 0, text), 1);
    EXPECT_STREQ(text, "Bright Room");
    EXPECT_EQ(dispatch(effCopyProgram, 7, 0, nullptr), 1);
    EXPECT_EQ(dispatch(effGetProgramNameIndexed, 7, 0, text), 1);
    EXPECT_STREQ(text, "Bright Room");
    // Programs run from 0 to 127, so 128 is the first index refused.
    EXPECT_EQ(dispatch(effCopyProgram, 128, 0, nullptr), 0);
    EXPECT_EQ(dispatch(effGetProgramNameIndexed, 128, 0, text), 0);

    // Vendor request 3: the display of a parameter at the caller's value.
    struct {
        float value;
        int32_t size;
        char text[32];
    } request{1.0f, 32, {}};
    // The index carries the request number and the value carries the parameter number; the struct
    // brings the value to show and receives the text.
    EXPECT_EQ(dispatch(effVendorSpecific, 3, 1, &request), 1);
    char expected[32];
    effect->ConvertParamValueToString(1, 1.0f, expected, 32);
    EXPECT_STRNE(request.text, "");
    EXPECT_STREQ(request.text, expected);
    EXPECT_EQ(dispatch(effVendorSpecific, 4, 1, &request), 0);
    char number[8] = "0.5";
    EXPECT_EQ(dispatch(effString2Parameter, 1, 0, number), 0);
    EXPECT_EQ(dispatch(effKeysRequired, 0, 0, nullptr), 1);

    EXPECT_EQ(effect->GetNumParams(), 64);
    EXPECT_EQ(effect->GetNumPrograms(), 128);
    EXPECT_EQ(effect->GetFxId(), Q7240FourCC("VQFX"));
    // Four bytes leave room for three letters and the terminator. With a size of 0 not even the
    // terminator may be written.
    char short4[4] = {'x', 'x', 'x', 'x'};
    effect->GetPluginNameForAppDataDir(short4, 4);
    EXPECT_STREQ(short4, "RVL");
    char untouched[2] = {'x', 'y'};
    effect->GetPluginNameForAppDataDir(untouched, 0);
    EXPECT_EQ(untouched[0], 'x');

    const float remembered = effect->GetParameter(effect->getProgram(), 1);
    // The new value is picked from the other side of 0.5, so it is sure to differ from the stored
    // one.
    effect->SetParameter(1, remembered > 0.5f ? 0.1f : 0.9f, 0);
    ASSERT_NE(effect->GetParameter(-1, 1), remembered);
    // The default here is the value kept in the current program, not a fixed constant.
    effect->ResetParameterToDefault(1);
    EXPECT_FLOAT_EQ(effect->GetParameter(-1, 1), remembered);
}

namespace {

// A tone, a second of silence (in positive or negative zeros), the input gain changed in
// the silence, a second more and the tone again, through the no-effect type in place.
std::vector<float> noEffectThroughSilence(float zero) {
    // The lengths are multiples of 256: 44032 frames are 172 whole blocks, so each call appends
    // full blocks, left channel and then right.
    auto effect = makeEffect(44100.0f);
    std::vector<float> out;
    auto play = [&](int frames, bool tone) {
        for (int done = 0; done < frames; done += 256) {
            std::vector<float> l(256, zero), r(256, zero);
            for (int i = 0; tone && i < 256; ++i)
                l[size_t(i)] = r[size_t(i)] = 0.5f * std::sin(0.05f * float(done + i));
            float* io[2] = {l.data(), r.data()};
            effect->ProcessReplacing(io, io, 256);
            out.insert(out.end(), l.begin(), l.end());
            out.insert(out.end(), r.begin(), r.end());
        }
    };
    play(4096, true);
    play(44032, false);
    // Changing the gain in the silence sets the smoothers moving again. They have to arrive at the
    // new value before the last tone, or its level would differ between the two runs.
    effect->SetParameter(1, 0.3f, 0);
    play(44032, false);
    play(4096, true);
    return out;
}

} // namespace

// Settled silence skips the frame loop (positive zeros); negative zeros, the same silence,
// take the loop: the two sound alike through the smoothers' moves and the next tone.
TEST(SR4FxDsp, NoEffectAtRestSoundsAsItsFrameLoop) {
    // Float comparison treats 0.0 and -0.0 as equal, so the sign of a silent output sample does
    // not matter.
    EXPECT_EQ(noEffectThroughSilence(0.0f), noEffectThroughSilence(-0.0f));
}
