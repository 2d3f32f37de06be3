// The Obelin filter and its envelope-and-LFO types: tables, input gains,
// frequency responses, envelope stages, the synced LFO and the retrigger rules.

#include "Fx32TestSignal.h"

#include "effects32/Q53710FxObelinFilter.h"
#include "effects32/Q53710FxObelinFilterEgLfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace velmar::VstXEffect;

namespace {

using Core = Q53710FxObelinCore;

using fx32test::setAll;

// Runs n control steps (64 samples each) of silence.
void controlSteps(Q53710FxEffector& fx, int n) {
    // The block length equals one control step, so n steps run as n blocks. Silence keeps the
    // audio out of the way when only the envelope or LFO is of interest.
    fx32test::Stereo s(64 * static_cast<size_t>(n));
    fx32test::run(fx, s, 64);
}

// Writes the defaults through the normal parameter path and does not reset, so a test that needs a
// cleared filter calls Reset itself.
void setDefaults(Q53710FxEffector& fx) {
    for (int32_t id = 1; id <= fx.getNumParameter(); ++id)
        fx.SetParameter(id, fx.getParameterDescription(id)->defaultValue);
}

} // namespace

TEST(Fx32ObelinFilter, TablesAndInputGains) {
    EXPECT_EQ(Core::cutoffTable_[0], 2123409);
    EXPECT_EQ(Core::cutoffTable_[23], 8016909);
    EXPECT_EQ(Core::cutoffTable_[120], 1821430768);
    EXPECT_EQ(Core::cutoffTable_[150], 2147391259);
    for (int32_t n = 0; n <= 150; ++n) {
        // Entries rise by a semitone up to 120 and by a quarter of that above. Entry 120 is about
        // 7107 Hz and entry 150 about 10960 Hz, just below 11025 Hz, where the sine peaks and the
        // table would stop rising.
        const double f = n <= 120 ? 6.94005 * std::pow(2.0, n / 12.0) : 6.94005 * 1024.0 * std::pow(2.0, (n - 120) / 48.0);
        // The coefficient is the sine of the angular frequency scaled by 2^31. The tolerance of
        // 200 is tiny at that scale.
        ASSERT_NEAR(Core::cutoffTable_[static_cast<size_t>(n)], 2147483648.0 * std::sin(2 * std::numbers::pi * f / 44100.0), 200.0) << n;
        if (n > 0) {
            ASSERT_GT(Core::cutoffTable_[static_cast<size_t>(n)], Core::cutoffTable_[static_cast<size_t>(n - 1)]);
        }
    }
    EXPECT_EQ(Core::resonanceTable_[0], 0);
    EXPECT_EQ(Core::resonanceTable_[64], 1618906637);
    EXPECT_EQ(Core::resonanceTable_[127], 2147314568);
    // Full input gain holds up to resonance 111, then falls to about half at 127, making room for
    // the resonant peak.
    const std::pair<int32_t, int32_t> gains[] = {{0, 32767}, {111, 32767}, {112, 31093}, {116, 24332}, {120, 19651}, {127, 16466}};
    for (const auto& [reso, gain] : gains)
        EXPECT_EQ(Core::inputGain(Core::resonanceTable_[static_cast<size_t>(reso)]), gain) << reso;

    Q53710FxObelinFilter hpf(Q53710FxObelinFilter::kHighPass);
    EXPECT_STREQ(hpf.getName(), "HPF");
    EXPECT_EQ(hpf.SetParameter(1, 200), 127);
    EXPECT_STREQ(hpf.getParameterDescription(3)->name, "INVALID");
}

TEST(Fx32ObelinFilter, ModesShapeTheSpectrumAndTheOutputStaysInRange) {
    // Builds a new filter for each measurement, so no state carries over from one frequency or
    // mode to the next.
    const auto gain = [](Q53710FxObelinFilter::EFilterMode mode, int32_t fc, int32_t reso, double hz) {
        Q53710FxObelinFilter fx(mode);
        setAll(fx, {fc, reso});
        return fx32test::gainDb(fx, hz, 4000.0);
    };
    // Reso 0: a low sine leaves the low-pass at the input level.
    EXPECT_NEAR(gain(Q53710FxObelinFilter::kLowPass, 64, 0, 60.0), 0.0, 0.5);
    EXPECT_LT(gain(Q53710FxObelinFilter::kLowPass, 40, 0, 5000.0), -30.0);
    EXPECT_LT(gain(Q53710FxObelinFilter::kHighPass, 64, 0, 60.0), -20.0);
    EXPECT_NEAR(gain(Q53710FxObelinFilter::kHighPass, 40, 0, 8000.0), 0.0, 1.0);
    // The band-pass is compared with its own response at 800 Hz, so the check does not depend on
    // its absolute level.
    EXPECT_LT(gain(Q53710FxObelinFilter::kBandPass, 64, 64, 60.0), gain(Q53710FxObelinFilter::kBandPass, 64, 64, 800.0) - 15.0);
    // Resonance raises a peak (and the frequency coefficient, so the peak moves up from 1056 Hz).
    double flat = -100.0, resonant = -100.0;
    // Steps of 6% are about a semitone. The two maxima are tracked separately because the flat and
    // the resonant response need not peak at the same frequency.
    for (double hz = 700.0; hz < 4000.0; hz *= 1.06) {
        flat = std::max(flat, gain(Q53710FxObelinFilter::kLowPass, 64, 0, hz));
        resonant = std::max(resonant, gain(Q53710FxObelinFilter::kLowPass, 64, 120, hz));
    }
    EXPECT_GT(resonant, flat + 6.0);

    for (auto mode : {Q53710FxObelinFilter::kLowPass, Q53710FxObelinFilter::kHighPass, Q53710FxObelinFilter::kBandPass}) {
        Q53710FxObelinFilter fx(mode);
        // Top resonance with full-scale noise is the hardest case for the limits, tried in all
        // three modes.
        setAll(fx, {100, 127});
        fx32test::Stereo s = fx32test::noise(22050, 32767);
        fx32test::run(fx, s);
        EXPECT_TRUE(fx32test::inRange(s)) << fx.getName();
        // The reset must clear the filter state completely: after loud noise even a residue of 1
        // would fail the exact zero below.
        fx.Reset();
        fx32test::Stereo silence(256);
        fx32test::run(fx, silence);
        EXPECT_EQ(fx32test::peak(silence), 0) << fx.getName();
    }
}

TEST(Fx32FilterEgLfo, EnvelopeStagesAndSustainLevel) {
    Q53710FxObelinFilterEgLfoStereo fx;
    setDefaults(fx);
    fx.SetParameter(7, 0);  // attack rate 32767
    fx.SetParameter(9, 15); // sustain 32625
    fx.SetParameter(8, 0);
    // The envelope's own trigger values are cast to the base class enum, since Triger takes that
    // type.
    fx.Triger(static_cast<Q53710FxEffector::ETrigerType>(Q53710FxObelinFilterEgLfoBase::kTrigerStart));
    // At rate 32767 the attack is over within a single control step, so the state is already
    // Decay.
    controlSteps(fx, 1);
    EXPECT_EQ(fx.getEgState(), Q53710FxObelinFilterEgLfoBase::kDecay);
    controlSteps(fx, 50);
    EXPECT_EQ(fx.getEgLevel(), 32625); // the decay settles on the sustain level and holds it

    fx.SetParameter(9, 0);
    fx.SetParameter(7, 15); // rate 2: thousands of steps
    fx.Triger(static_cast<Q53710FxEffector::ETrigerType>(Q53710FxObelinFilterEgLfoBase::kTrigerStart));
    // These 1000 steps are 64,000 samples, and the slow attack must still be running at the end.
    controlSteps(fx, 1000);
    EXPECT_EQ(fx.getEgState(), Q53710FxObelinFilterEgLfoBase::kAttack);
    fx.SetParameter(7, 0);
    fx.Triger(static_cast<Q53710FxEffector::ETrigerType>(Q53710FxObelinFilterEgLfoBase::kTrigerStart));
    // The fast attack is over at once, which leaves nearly all of the 400 steps for the decay to
    // 0.
    controlSteps(fx, 400);
    EXPECT_EQ(fx.getEgLevel(), 0); // sustain 0: decays to 0 and stays

    // Release, and the retrigger rules: Multi always restarts, Single only in release.
    fx.Triger(static_cast<Q53710FxEffector::ETrigerType>(Q53710FxObelinFilterEgLfoBase::kTrigerRelease));
    EXPECT_EQ(fx.getEgState(), Q53710FxObelinFilterEgLfoBase::kRelease);
    // Parameter 14 at 1 is Single. The envelope is in release here, the one state in which Single
    // lets a start trigger through.
    fx.SetParameter(14, 1);
    fx.SetParameter(9, 8);
    controlSteps(fx, 1);
    EXPECT_TRUE(fx.needRetrigger());
    fx.Triger(static_cast<Q53710FxEffector::ETrigerType>(Q53710FxObelinFilterEgLfoBase::kTrigerStart));
    EXPECT_EQ(fx.getEgState(), Q53710FxObelinFilterEgLfoBase::kAttack);
    controlSteps(fx, 3);
    // The state is saved rather than named, because the point is that the next start trigger
    // leaves it unchanged.
    const Q53710FxObelinFilterEgLfoBase::EgState running = fx.getEgState();
    EXPECT_NE(running, Q53710FxObelinFilterEgLfoBase::kAttack);
    EXPECT_FALSE(fx.needRetrigger());
    fx.Triger(static_cast<Q53710FxEffector::ETrigerType>(Q53710FxObelinFilterEgLfoBase::kTrigerStart));
    EXPECT_EQ(fx.getEgState(), running);
    // Unlike the start trigger, the restart trigger takes effect in Single mode even outside
    // release.
    fx.Triger(static_cast<Q53710FxEffector::ETrigerType>(Q53710FxObelinFilterEgLfoBase::kTrigerRestart));
    EXPECT_EQ(fx.getEgState(), Q53710FxObelinFilterEgLfoBase::kAttack);
}

TEST(Fx32FilterEgLfo, SyncedLfoCutoffModulationAndTexts) {
    Q53710FxObelinFilterEgLfoStereo fx;
    setDefaults(fx);
    fx.SetParameter(13, 8); // "1/4"
    fx.SetParameter(3, 64);
    fx.SetTempo(1200);
    controlSteps(fx, 1);
    // The LFO advances once per control step, so its increment is 64 times the per-sample step of
    // 2^32 / 22050.
    EXPECT_EQ(fx.getLfoIncrement(), 194783 * 64); // a 22,050-sample period
    // Cutoff values start 23 entries into the table: 64 reads entry 87, about 1056 Hz. With the
    // other settings at their defaults nothing moves it.
    EXPECT_EQ(fx.getCutoff(), Core::cutoffTable_[64 + 23]);

    // Triger 1 restarts the saw near 0, rising.
    fx.Triger(Q53710FxEffector::kTrigerRetrigger);
    controlSteps(fx, 1);
    const int32_t first = fx.getLfoValue();
    controlSteps(fx, 1);
    // One step of the LFO is 12,466,112, below the limit of 21,474,836, so the saw must have
    // started close to 0.
    EXPECT_LT(first, 0x7FFFFFFF / 100);
    EXPECT_GT(fx.getLfoValue(), first);

    // The argument has 15 fraction bits: 0x3FFFFF is just under 128 and reads the last entry, 127
    // + 23 = 150, which has no successor to interpolate with. Negative input is held at entry 23.
    EXPECT_EQ(Q53710FxObelinFilterEgLfoBase::modulatedCutoff(0x3FFFFF), Core::cutoffTable_[150]);
    EXPECT_EQ(Q53710FxObelinFilterEgLfoBase::modulatedCutoff(-5), Core::cutoffTable_[23]);
    // 10.5 in this format falls halfway between entries 33 and 34.
    EXPECT_EQ(Q53710FxObelinFilterEgLfoBase::modulatedCutoff(10 * 32768 + 16384),
              (Core::cutoffTable_[33] + Core::cutoffTable_[34]) / 2);

    EXPECT_EQ(fx.getValueExpression(2, 1), "HPF");
    EXPECT_EQ(fx.getValueExpression(12, 2), "Square");
    EXPECT_EQ(fx.getValueExpression(13, 8), "1/4");
    // Index 14 is past the last sync text and gives an empty string.
    EXPECT_EQ(fx.getValueExpression(13, 14), "");
    EXPECT_EQ(fx.getValueExpression(14, 1), "Single");
    EXPECT_EQ(fx.getValueExpression(6, -5), "-5");
    EXPECT_EQ(fx.SetParameter(6, -500), -127);
    EXPECT_EQ(fx.SetParameter(15, 1), 0);
    EXPECT_STREQ(fx.getParameterDescription(5)->name, "---");
    // The mono type has Drive as parameter 5, where the stereo type shows a placeholder.
    Q53710FxObelinFilterEgLfo mono;
    EXPECT_STREQ(mono.getParameterDescription(5)->name, "Drive");
}

TEST(Fx32FilterEgLfo, MonoTypeRunsItsDriveAtTheDefaultOutputLevel) {
    Q53710FxObelinFilterEgLfo fx;
    setDefaults(fx); // cutoff 127, no resonance, drive 0
    fx.Reset();
    // Different frequencies left and right, so equal output channels can only come from a mono
    // sum.
    fx32test::Stereo s = fx32test::sine(22050, 100.0, 8000.0, 150.0);
    const fx32test::Stereo in = s;
    fx32test::run(fx, s);
    EXPECT_EQ(s.left, s.right);
    // The open low-pass passes the mono sum; the drive scales it by 20801/32768 (about -4 dB).
    const fx32test::Stereo sum = [&] {
        // The right channel of this reference stays at zero, because the measurement below reads
        // the left one alone.
        fx32test::Stereo m(in.size());
        for (size_t i = 0; i < in.size(); ++i)
            m.left[i] = static_cast<int16_t>((in.left[i] + in.right[i]) >> 1);
        return m;
    }();
    // The window skips the first quarter second and holds 25 whole cycles of 100 Hz. Dividing by
    // the mono sum, where the 100 Hz part is about 4000, leaves just the gain of the filter and
    // drive.
    const double ratio = fx32test::amplitudeAt(s.left, 100.0, 11025, 22050) / fx32test::amplitudeAt(sum.left, 100.0, 11025, 22050);
    EXPECT_NEAR(20 * std::log10(ratio), 20 * std::log10(20801.0 / 32768.0), 0.5);
}
