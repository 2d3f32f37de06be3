/*
 * Drives the oscillator, filter and output routines of the tone generator directly, with no MIDI
 * or program in between. A voice is written straight into lane 0 of the first group, each frame
 * runs one oscillator kernel and then TG, and the left channel is measured by its RMS and its
 * strength at single frequencies. startVoice replaces the whole group, so a test calls it first
 * and makes its own changes to tuning, sync or filter afterwards.
 */
#include "VarnelAUv3/VASmoothPitchTG.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

using namespace velmar::quenrel;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kKernelRate = 44100;

class VarnelKernels : public testing::Test {
protected:
    VOICE_PARAM& voice() { return *tg.Groups()[0]; }

    // One voice on lane 0: every VCO a sawtooth at `note`, VCO 1 at full level, the others
    // at `others`; filter open, centred pan.
    void startVoice(float note, float others = 0.0f)
    {
        VOICE_PARAM& v = voice();
        v = VOICE_PARAM();
        v.activeLanes = 1;
        const auto& t = tg.Tables();
        for (int k = 0; k < kVcos; ++k)
            tuneVco(k, note, t.fSawTBL.data());
        v.vcoLevel[0].Set(0, 1.0f);
        for (int k = 1; k < kVcos; ++k)
            v.vcoLevel[k].Set(0, others);
        v.driveGain[0] = 1.0f;
        v.noiseRegister[0] = 1;
        v.noiseLevel.Set(0, 0.0f);
        v.leftGain.Set(0, 1.0f);
        v.rightGain.Set(0, 1.0f);
        setFilter(VASmoothPitchTG::LPF12, 0.45f, 0.9f, 1.0f);
    }

    void tuneVco(int k, float pitch, const float* table)
    {
        VOICE_PARAM& v = voice();
        const auto& t = tg.Tables();
        const int row = static_cast<int>(pitch);
        v.finalPitch[k][0] = pitch;
        v.table[k][0] = table;
        v.tableRow[k][0] = row * kWaveRowLength;
        // The increment counts table samples per frame: a semitone entry times a fine entry in
        // steps of 1/128 semitone. Pitch 52.3 takes row 52 and fine entry 38 (0.3 * 128 = 38.4,
        // cut), a factor of about 1.017. The casts cut towards zero, so the pitch must not be
        // negative.
        v.tableIncrement[k][0] = t.fSemiTBL[static_cast<size_t>(row)] *
                                 t.fCentTBL[static_cast<size_t>((pitch - static_cast<float>(row)) * 128.0f)];
    }

    void setFilter(int type, float cutoff, float resonance, float trim)
    {
        // The filter type belongs to the generator, not to the voice, so replacing the voice does
        // not reset it.
        tg.vcfType = type;
        voice().cutoff.Set(0, cutoff);
        voice().resonance.Set(0, resonance);
        voice().trim.Set(0, trim);
    }

    std::vector<float> render(int mode, int frames)
    {
        std::vector<float> out;
        const auto kernel = VASmoothPitchTG::OscillatorKernel(mode);
        // The kernel has no output argument, so it must run before TG, which delivers the frame.
        for (int i = 0; i < frames; ++i) {
            float left = 0.0f;
            float right = 0.0f;
            (tg.*kernel)(1, tg.Groups());
            tg.TG(1, tg.Groups(), left, right);
            out.push_back(left);
        }
        return out;
    }

    static double level(const std::vector<float>& x, double hz)
    {
        std::complex<double> sum = 0.0;
        for (size_t i = 0; i < x.size(); ++i)
            sum += static_cast<double>(x[i]) * std::polar(1.0, -2.0 * kPi * hz * static_cast<double>(i) / kKernelRate);
        // A steady sine of amplitude A at hz gives about A / 2. Half a second of sound resolves 2
        // Hz, so a line at 440 Hz leaks little into a reading at 453.2 Hz.
        return std::abs(sum) / static_cast<double>(x.size());
    }

    static double rms(const std::vector<float>& x)
    {
        double sum = 0.0;
        for (float s : x)
            sum += static_cast<double>(s) * s;
        return std::sqrt(sum / static_cast<double>(x.size()));
    }

    VASmoothPitchTG tg;
};

// Every oscillator mode the panel can select sounds, in tune and within range.
TEST_F(VarnelKernels, EveryOscillatorModeSoundsAtItsPitch)
{
    for (int mode = 0; mode <= 8; ++mode) {
        startVoice(69.0f, 0.3f);
        voice().crossModDepth[0] = 0.3f;
        const std::vector<float> out = render(mode, kKernelRate / 2);
        for (float s : out)
            ASSERT_TRUE(std::isfinite(s) && std::fabs(s) < 2.0f) << mode;
        EXPECT_GT(rms(out), 0.02) << mode;
        // VPM modulators run an octave below their carriers, so its line sits at 220 Hz.
        const double fundamental = mode >= 7 ? 220.0 : 440.0;
        EXPECT_GT(level(out, fundamental), 5.0 * level(out, fundamental * 1.03)) << mode;
    }
}

// A slave synced to VCO 1 repeats with the master's period whatever its own pitch.
TEST_F(VarnelKernels, HardSyncLocksTheSlaveToTheMastersPeriod)
{
    startVoice(45.0f);
    // With the master muted, 110 Hz can reach the output only through the slave being restarted.
    voice().vcoLevel[0].Set(0, 0.0f);
    voice().vcoLevel[1].Set(0, 1.0f);
    tuneVco(1, 52.3f, tg.Tables().fSawTBL.data());
    // The slave's speed over the master's, so both must be tuned first: 7.3 semitones apart gives
    // about 1.52.
    voice().syncRatio[1][0] = voice().tableIncrement[1][0] / voice().tableIncrement[0][0];
    setFilter(VASmoothPitchTG::LPF12, 0.49f, 0.99f, 1.0f);
    const std::vector<float> synced = render(6, kKernelRate);
    const double master = 110.0; // note 45
    EXPECT_GT(level(synced, master), 0.01);
    // The same slave without sync: in mode 0 it runs at its own pitch, about 168 Hz.
    startVoice(45.0f);
    voice().vcoLevel[0].Set(0, 0.0f);
    voice().vcoLevel[1].Set(0, 1.0f);
    tuneVco(1, 52.3f, tg.Tables().fSawTBL.data());
    setFilter(VASmoothPitchTG::LPF12, 0.49f, 0.99f, 1.0f);
    const std::vector<float> free = render(0, kKernelRate);
    EXPECT_LT(level(free, master), 0.2 * level(synced, master));
}

// Every filter type passes sound; the low-pass darkens, the high-pass thins.
TEST_F(VarnelKernels, EveryFilterTypeSoundsAndShapesTheSpectrum)
{
    const auto& t = tg.Tables();
    struct Case {
        int type;
        float cutoff, resonance, trim;
    };
    // brightness is filled in this order but read with the filter constants as indices, so the
    // entries must keep the constants' numeric order.
    const Case cases[] = {
        {VASmoothPitchTG::LPF12, 0.05f, 0.9f, 1.0f},
        {VASmoothPitchTG::LPF24, 0.05f, 0.9f, 1.0f},
        {VASmoothPitchTG::HPF, 0.05f, 0.9f, 1.0f},
        {VASmoothPitchTG::BPF, 0.05f, 0.9f, 1.0f},
        {VASmoothPitchTG::SR4, t.fVcfLpfTBL[kVcfTableCentre], 0.3f, t.fVcfApfTBL[kVcfTableCentre]},
        {VASmoothPitchTG::VQ40, t.vq40Pole[64], 0.5f, 0.0f},
    };
    std::vector<double> brightness;
    for (const Case& c : cases) {
        startVoice(45.0f);
        setFilter(c.type, c.cutoff, c.resonance, c.trim);
        voice().vq40Feedback[0] = t.vq40Feedback[64];
        const std::vector<float> out = render(0, kKernelRate / 2);
        for (float s : out)
            ASSERT_TRUE(std::isfinite(s)) << c.type;
        EXPECT_GT(rms(out), 0.005) << c.type;
        // Harmonic 15 over the fundamental: a ratio, so that filters of different loudness can be
        // compared.
        brightness.push_back(level(out, 110.0 * 15) / level(out, 110.0));
    }
    EXPECT_GT(brightness[VASmoothPitchTG::HPF], 10.0 * brightness[VASmoothPitchTG::LPF12]);
    EXPECT_LT(brightness[VASmoothPitchTG::LPF24], brightness[VASmoothPitchTG::LPF12]);
}

TEST(VarnelOutputStage, SoftClipsAfterTheGainRamp)
{
    EXPECT_FLOAT_EQ(VASmoothPitchTG::SoftClip(1.0f), 0.75f);
    EXPECT_FLOAT_EQ(VASmoothPitchTG::SoftClip(-2.0f), -0.75f);
    EXPECT_FLOAT_EQ(VASmoothPitchTG::SoftClip(0.4f), 0.4f);
    EXPECT_FLOAT_EQ(VASmoothPitchTG::SoftClip(0.75f), 0.75f - 0.25f * 0.25f);

    float left[3] = {0.5f, 0.5f, 0.5f};
    float right[3] = {-1.0f, -1.0f, -1.0f};
    const float* in[2] = {left, right};
    float outLeft[3];
    float outRight[3];
    float* out[2] = {outLeft, outRight};
    // The gain starts at 0 and steps by 0.5 before each frame is scaled, giving 0.5, 1.0 and 1.5.
    // The last left frame is 0.5 * 1.5 = 0.75, clipped to 0.6875; clipping before the gain would
    // give 0.75 instead.
    VASmoothPitchTG::PostProcessReplacingCPP(in, out, 3, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(outLeft[0], 0.25f);
    EXPECT_FLOAT_EQ(outLeft[2], VASmoothPitchTG::SoftClip(0.75f));
    EXPECT_FLOAT_EQ(outRight[1], -0.75f);
}

} // namespace
