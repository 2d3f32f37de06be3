/*
 * Exercises the pedal models, namely delay, reverb, chorus, widener and auto-wah, through their
 * real-unit setters, and compares the internal targets and the audio with worked values. Delay
 * times and gains glide towards their targets only while audio is processed, so a test usually
 * sets parameters, plays silence until they settle and then sends its signal. Tap tempo is
 * measured in processed samples too, not by a clock. The last test holds the models with long
 * lines to one rule: resume leaves nothing of earlier audio behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "models/CQRFXBrenikWidener.h"
#include "models/CQRFXDlyDelayVst.h"
#include "models/CQRFXModMultiTapChorusVst.h"
#include "models/CQRFXPdlWahVst.h"
#include "models/CQRFXRvbQuverbVst.h"

using namespace velmar;
using namespace velmar::tallock;

namespace {

struct PedalStereo {
    std::vector<float> l, r;
};

// Plays the whole signal in one call. Three input pointers are passed, the third a silent channel,
// while only two outputs exist. The state stays in the model, so successive calls continue one
// another.
PedalStereo Process(CQRFXVst& model, std::vector<float> l, std::vector<float> r) {
    PedalStereo out{std::vector<float>(l.size(), 0.0f), std::vector<float>(l.size(), 0.0f)};
    std::vector<float> third(l.size(), 0.0f);
    float* in[3] = {l.data(), r.data(), third.data()};
    float* o[2] = {out.l.data(), out.r.data()};
    model.processReplacing(in, o, int(l.size()));
    return out;
}

// Index of the sample with the largest magnitude, whatever its sign. The first of equal values
// wins, and an empty vector gives 0.
size_t PeakIndex(const std::vector<float>& v) {
    size_t k = 0;
    for (size_t i = 0; i < v.size(); ++i)
        if (std::fabs(v[i]) > std::fabs(v[k]))
            k = i;
    return k;
}

} // namespace

// A time of 1000 ms is 44100 samples at 44100 Hz. With feedback at 0 and the mix fully wet, an
// impulse comes back once per side and its peak marks the delay.
TEST(StereoDelay, TimeSetsBothLinesAndTheRightReadsFurtherBack) {
    delay::CQRFXDlyDelayStereoVst d(nullptr);
    d.SetParameterFromGui(0, 1000.0f);
    d.SetParameterFromGui(1, 0.0f);
    d.SetParameterFromGui(4, 100.0f);
    EXPECT_FLOAT_EQ(d.DelayTimeTarget(), 44100.0f);
    // Let the time glide home and the gains settle, then clear the lines.
    Process(d, std::vector<float>(30000, 0.0f), std::vector<float>(30000, 0.0f));
    // The glide stops within the last samples, where a step falls below the float spacing.
    EXPECT_NEAR(d.DelayTime(), 44100.0f, 2.0f);
    // resume empties the lines but keeps the settled delay time, so the impulse meets a steady
    // delay.
    d.resume();
    // 44400 samples leave room for the right echo at about 44100 + 220 = 44320.
    std::vector<float> l(44400, 0.0f), r(44400, 0.0f);
    l[0] = r[0] = 0.5f;
    const PedalStereo out = Process(d, l, r);
    const size_t left = PeakIndex(out.l), right = PeakIndex(out.r);
    EXPECT_NEAR(double(left), 44100.0, 3.0);
    // The right side reads 220 samples further back, about 5 ms. The difference is exact even
    // though the left position has a tolerance of 3.
    EXPECT_EQ(right - left, 220u);
    EXPECT_EQ(d.GetParameterDisplay(2), "7.9");
    EXPECT_EQ(d.GetParameterDisplay(5), "1");
    EXPECT_EQ(d.GetParameterName(9), "");
}

// NotifyDsp with 0 starts the count and with 1 ends it and writes the time in milliseconds. 22050
// samples are 500 ms; factor 6 keeps that, and factor 0 gives a sixth, 83. The result also becomes
// the value of parameter 0.
TEST(StereoDelay, TempoTapSetsTheTime) {
    delay::CQRFXDlyDelayStereoVst d(nullptr);
    std::vector<float> silence(22050, 0.0f);
    const struct { int factor, expected; } cases[] = {{6, 500}, {0, 83}};
    for (const auto& c : cases) {
        d.SetParameterFromGui(5, float(c.factor));
        int out = -5;
        d.NotifyDsp(0, &out);
        EXPECT_EQ(out, 0);
        Process(d, silence, silence);
        d.NotifyDsp(1, &out);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(d.GuiValue(0), c.expected);
    }
    int out = 0;
    d.NotifyDsp(0, &out);
    // Five seconds between taps is too long to count as a tempo, and the second tap reports -1.
    std::vector<float> five(5 * 44100, 0.0f);
    Process(d, five, five);
    d.NotifyDsp(1, &out);
    EXPECT_EQ(out, -1);
}

// With a feedback gain of 1 nothing decays, so a constant input adds up on each pass. A 5 ms delay
// is about 220 samples, so 20000 samples allow many passes, and the output limit has to hold
// throughout.
TEST(StereoDelay, FullFeedbackStaysBounded) {
    delay::CQRFXDlyDelayStereoVst d(nullptr);
    d.SetParameterFromGui(0, 5.0f);
    d.SetParameterFromGui(1, 100.0f);
    EXPECT_FLOAT_EQ(d.FeedbackTarget(), 1.0f);
    std::vector<float> l(20000, 0.9f), r(20000, -0.9f);
    const PedalStereo out = Process(d, l, r);
    for (size_t i = 0; i < l.size(); ++i) {
        ASSERT_LE(std::fabs(out.l[i]), 1.0f);
        ASSERT_LE(std::fabs(out.r[i]), 1.0f);
    }
}

TEST(RoomReverb, SizesAndMaps) {
    quverb::CQRFXRvbQuverbRoomVst rv(nullptr);
    rv.SetParameterFromGui(17, 100.0f);
    EXPECT_EQ(rv.TankLength(0), 6614u);
    EXPECT_NEAR(rv.ModulatedBase(0), 995.91f, 0.01f);
    EXPECT_NEAR(rv.ModulatedBase(1), 1345.03f, 0.01f);
    rv.SetParameterFromGui(1, 1360.0f);
    // A pre-delay of 1360 ms becomes 1360 * 44.1 = 59976 samples.
    EXPECT_EQ(rv.PreDelayLength(), 59976u);
    // The points lie where the slope changes: up to 50 each step adds 20 Hz, from 50 to 230 the
    // mean is 9000 / 180 = 50 Hz, and from 230 to 330 it is 10000 / 100 = 100 Hz.
    const int maps[][2] = {{49, 980}, {50, 1000}, {230, 10000}, {330, 20000}};
    for (const auto& m : maps)
        EXPECT_EQ(quverb::CQRFXRvbQuverbVst::FrequencyMap(m[0]), float(m[1]));
    EXPECT_FLOAT_EQ(quverb::CQRFXRvbQuverbVst::RateMap(1), 0.02f);
    EXPECT_FLOAT_EQ(quverb::CQRFXRvbQuverbVst::RateMap(229), 19.5f);
    EXPECT_FLOAT_EQ(quverb::CQRFXRvbQuverbVst::RateMap(230), 20.0f);
    rv.SetParameterFromGui(5, 71.0f);
    EXPECT_NEAR(rv.WetTarget(), 0.752f, 1e-3f);
    EXPECT_NEAR(rv.DryTarget(), 0.744f, 1e-3f);
    // At 0 the band is switched off: its text reads OFF and its section has a b0 of 1.
    rv.SetParameterFromGui(7, 0.0f);
    EXPECT_EQ(rv.BandEq(0).b0, 1.0f);
    EXPECT_EQ(rv.GetParameterDisplay(7), "OFF");
    EXPECT_EQ(rv.GetParameterDisplay(20), "0.02");
    std::string name;
    rv.GetEffectName(name);
    EXPECT_EQ(name, "HD-ROOM");
}

// The input is a sine for 4000 samples and then silence. The dry pass must follow it sample by
// sample, and the wet pass must carry energy. Ten seconds of silence then have to bring the tail
// down to almost nothing.
TEST(RoomReverb, MixEndsAndDecay) {
    quverb::CQRFXRvbQuverbRoomVst rv(nullptr);
    rv.SetParameterFromGui(5, 0.0f);
    std::vector<float> l(8000, 0.0f), r(8000, 0.0f);
    for (size_t i = 0; i < 4000; ++i)
        l[i] = r[i] = 0.3f * std::sin(0.03f * float(i));
    // At MIX 0 the output is the dry input once the smoothed gains have settled.
    Process(rv, std::vector<float>(20000, 0.0f), std::vector<float>(20000, 0.0f));
    const PedalStereo dry = Process(rv, l, r);
    for (size_t i = 0; i < l.size(); ++i)
        ASSERT_NEAR(dry.l[i], l[i], 1e-5f);
    rv.SetParameterFromGui(5, 100.0f);
    // The gains glide only while samples run, so this silence lets the change from dry to wet
    // finish before the signal arrives.
    Process(rv, std::vector<float>(20000, 0.0f), std::vector<float>(20000, 0.0f));
    const PedalStereo wet = Process(rv, l, r);
    double energy = 0.0;
    for (float v : wet.l)
        energy += double(v) * v;
    EXPECT_GT(energy, 0.1);
    const PedalStereo tail =
        Process(rv, std::vector<float>(10 * 44100, 0.0f), std::vector<float>(10 * 44100, 0.0f));
    EXPECT_LT(std::fabs(tail.l.back()) + std::fabs(tail.r.back()), 1e-5f);
}

// MIX m (0..100) sets the gains from m^2: MIX 0 the dry input alone, 71 about 0.752 wet and
// 0.744 dry, 100 the wet signal alone, which the output stage scales by 0.6.
TEST(RoomReverb, MixValuesGiveTheirWetAndDryGains) {
    // With x = (MIX / 100)^2 the expected gains fit two straight pieces that meet at x = 0.5. MIX
    // 50 gives x = 0.25, so wet is 1.5x = 0.375 and dry is 1 - 0.5x = 0.875. MIX 71 gives x =
    // 0.5041, so wet is 0.5 + 0.5x = 0.752 and dry is 1.5 - 1.5x = 0.744.
    const struct {
        float mix, wet, dry;
    } cases[] = {{0.0f, 0.0f, 1.0f}, {50.0f, 0.375f, 0.875f}, {71.0f, 0.752f, 0.744f}, {100.0f, 1.0f, 0.0f}};
    for (const auto& c : cases) {
        quverb::CQRFXRvbQuverbRoomVst rv(nullptr);
        rv.SetParameterFromGui(5, c.mix);
        EXPECT_NEAR(rv.WetTarget(), c.wet, 1e-3f) << c.mix;
        EXPECT_NEAR(rv.DryTarget(), c.dry, 1e-3f) << c.mix;
    }
    // At MIX 100 nothing of the input passes before the reverb's first reflection: an
    // impulse comes out as 0.6 x the wet network's answer alone.
    quverb::CQRFXRvbQuverbRoomVst rv(nullptr);
    rv.SetParameterFromGui(5, 100.0f);
    Process(rv, std::vector<float>(20000, 0.0f), std::vector<float>(20000, 0.0f));
    std::vector<float> l(4000, 0.0f), r(4000, 0.0f);
    l[0] = r[0] = 0.5f;
    const PedalStereo out = Process(rv, l, r);
    EXPECT_NEAR(out.l[0], 0.0f, 1e-6f);
    EXPECT_NEAR(out.r[0], 0.0f, 1e-6f);
    float peak = 0.0f;
    for (size_t i = 0; i < l.size(); ++i)
        peak = std::max({peak, std::fabs(out.l[i]), std::fabs(out.r[i])});
    // The impulse must still produce an answer within 4000 samples; otherwise an output of plain
    // silence would satisfy the two checks above.
    EXPECT_GT(peak, 1e-3f);
}

// Speed runs from 0.1 to 10 Hz and is shown with three significant digits, as 0.100, 1.10 and
// 10.0. The longest time, 6615 samples, is 150 ms at 44100 Hz.
TEST(MultiTapChorus, SpeedTimeAndMix) {
    CQRFXModMultiTapChorusVst ch(nullptr);
    EXPECT_FLOAT_EQ(ch.SpeedHz(), 1.1f);
    EXPECT_EQ(ch.GetParameterDisplay(0), "1.10");
    ch.SetParameterFromGui(0, 0.0f);
    EXPECT_EQ(ch.GetParameterDisplay(0), "0.100");
    ch.SetParameterFromGui(0, 100.0f);
    EXPECT_EQ(ch.GetParameterDisplay(0), "10.0");
    ch.SetParameterFromGui(2, 100.0f);
    EXPECT_EQ(ch.TimeSamples(), 6615);
    ch.SetParameterFromGui(1, 100.0f);
    // The depth target is held in seconds, so it is multiplied by the rate to compare it in
    // samples.
    EXPECT_NEAR(ch.DepthTarget() * 44100.0f, 258.4f, 0.1f);
    // With parameter 3 at 0 the output must equal the input. The right channel is the negated
    // left, so a leak between the channels would show.
    ch.SetParameterFromGui(3, 0.0f);
    Process(ch, std::vector<float>(20000, 0.0f), std::vector<float>(20000, 0.0f));
    std::vector<float> l(512), r(512);
    for (size_t i = 0; i < l.size(); ++i) {
        l[i] = 0.4f * std::sin(0.1f * float(i));
        r[i] = -l[i];
    }
    const PedalStereo out = Process(ch, l, r);
    for (size_t i = 0; i < l.size(); ++i) {
        ASSERT_NEAR(out.l[i], l[i], 1e-6f);
        ASSERT_NEAR(out.r[i], r[i], 1e-6f);
    }
}

TEST(MultiTapChorus, TempoTapPicksTheSpeed) {
    CQRFXModMultiTapChorusVst ch(nullptr);
    int out = 0;
    ch.NotifyDsp(0, &out);
    Process(ch, std::vector<float>(22050, 0.0f), std::vector<float>(22050, 0.0f));
    ch.NotifyDsp(1, &out);
    // The tap returns a position on the speed control, not hertz. The speed itself is 44100 /
    // 22050 = 2 taps per second, or 2 Hz.
    EXPECT_EQ(out, 65);
    EXPECT_FLOAT_EQ(ch.SpeedHz(), 2.0f);
}

TEST(Widener, DelayAndLimit) {
    CQRFXBrenikWidener w(nullptr);
    w.SetParameterFromGui(0, 127.0f);
    // The top position, 127, is 2205 samples, or 50 ms at 44100 Hz.
    EXPECT_FLOAT_EQ(w.DelayTarget(), 2205.0f);
    EXPECT_EQ(w.GetParameterDisplay(0), "127");
    w.SetParameterFromGui(0, 0.0f);
    // One second of silence lets the delay glide back to 0 before the samples are compared.
    Process(w, std::vector<float>(44100, 0.0f), std::vector<float>(44100, 0.0f));
    std::vector<float> l{1.5f, 0.2f, -0.3f, 0.4f}, r = l;
    const PedalStereo out = Process(w, l, r);
    EXPECT_EQ(out.l[0], 1.0f);
    // Even at delay 0 the right channel comes one sample after the left, so the limited 1.5
    // appears in out.r[1], and 0.2 and -0.3 follow at indices 2 and 3.
    EXPECT_EQ(out.r[1], 1.0f);
    EXPECT_NEAR(out.r[2], 0.2f, 1e-4f);
    EXPECT_NEAR(out.r[3], -0.3f, 1e-4f);
    w.SetParameterFromGui(0, 64.0f);
    Process(w, std::vector<float>(4410, 0.0f), std::vector<float>(4410, 0.0f));
    // The glide approaches its target gradually, so after 4410 samples the delay has to be within
    // about 0.1 percent of it, not equal to it.
    EXPECT_NEAR(w.Delay(), w.DelayTarget(), w.DelayTarget() * 1.01e-3f);
}

TEST(AutoWah, TypePresetsAndBoundedOutput) {
    pdl_wah::CQRFXPdlWahAutoWahVst wah(nullptr);
    EXPECT_EQ(wah.GuiValue(6), 50);
    // Choosing a type rewrites other parameters as well: parameter 6 goes from 50 to 30. A value
    // meant to last must therefore be set after the type, as is done with parameter 6 below.
    wah.SetParameterFromGui(3, 0.0f);
    EXPECT_EQ(wah.GuiValue(6), 30);
    EXPECT_EQ(wah.GetParameterDisplay(3), "WR20");
    EXPECT_EQ(wah.GetParameterDisplay(1), "UP");
    wah.SetParameterFromGui(6, 0.0f);
    EXPECT_EQ(wah.LowEq().b0, 1.0f);
    wah.SetParameterFromGui(0, 100.0f);
    std::vector<float> a(20000);
    // The level alternates between 0.9 and 0.09 every 2000 samples, so the envelope that drives
    // the wah has to rise and fall repeatedly.
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = 0.9f * std::sin(0.02f * float(i)) * (i % 4000 < 2000 ? 1.0f : 0.1f);
    const PedalStereo out = Process(wah, a, a);
    for (float v : out.l)
        ASSERT_TRUE(v >= -1.0f && v <= 1.0f);
    // NaN never equals itself, so this comparison fails exactly when the peak has become NaN.
    EXPECT_EQ(wah.Peak(), wah.Peak());
}

TEST(PedalLines, AResumeAfterPlayingLeavesNothingOfTheSignalInTheLines) {
    // Factories rather than ready objects, so each model is built just before its own run and
    // released after it.
    const std::function<std::unique_ptr<CQRFXVst>()> makers[] = {
        [] { return std::make_unique<delay::CQRFXDlyDelayStereoVst>(nullptr); },
        [] { return std::make_unique<quverb::CQRFXRvbQuverbRoomVst>(nullptr); },
        [] { return std::make_unique<CQRFXModMultiTapChorusVst>(nullptr); },
    };
    for (const auto& make : makers) {
        const std::unique_ptr<CQRFXVst> model = make();
        std::vector<float> l(44100), r(44100);
        for (size_t i = 0; i < l.size(); ++i) {
            l[i] = 0.5f * std::sin(0.05f * float(i));
            r[i] = -l[i];
        }
        const PedalStereo played = Process(*model, l, r);
        // Makes sure sound really came out before the resume, so the zeros expected later say
        // something about clearing.
        ASSERT_TRUE(std::any_of(played.l.begin(), played.l.end(), [](float v) { return v != 0.0f; }));
        model->resume();
        // Six seconds of silence read every line through: all of it is zero.
        const std::vector<float> silence(6 * 44100, 0.0f);
        const PedalStereo out = Process(*model, silence, silence);
        EXPECT_TRUE(std::all_of(out.l.begin(), out.l.end(), [](float v) { return v == 0.0f; }));
        EXPECT_TRUE(std::all_of(out.r.begin(), out.r.end(), [](float v) { return v == 0.0f; }));
    }
}
