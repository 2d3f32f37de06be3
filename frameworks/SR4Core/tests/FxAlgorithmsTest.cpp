/*
 * Checks the effect algorithms at three levels: single Dsp objects, the effect plug-in that
 * switches between them, and the whole instrument. Most tests build a Dsp with makeDsp, set
 * normalised parameters, then compare its state, its smoother inputs or a processed block with
 * numbers worked out by hand. The series test drives two plug-in instances in place on one buffer,
 * and algoHost gives them a tempo through the global gAlgoHostTempo. When SORVIK_HOST_PROGRAM is
 * defined, a last test runs the host as a separate process and reads back the WAV files it wrote.
 * Gains and delays are smoothed, so several tests process silence first and send their signal only
 * afterwards.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "TempDir.h"
#include "effects/Fx002DynComp.h"
#include "effects/Fx006Overdrive.h"
#include "effects/Fx007Equalizer.h"
#include "effects/Fx011Exciter.h"
#include "effects/Fx013Vowel.h"
#include "effects/Fx014Decimator.h"
#include "effects/Fx018MultiTap.h"
#include "effects/Fx020Flanger.h"
#include "effects/Fx023Phaser.h"
#include "effects/Fx044Delay.h"
#include "effects/Fx049Delay.h"
#include "effects/Fx052Reverb.h"
#include "effects/Fx091MultiBand.h"
#include "effects/Fx200Compressor.h"
#include "effects/Fx201Mastering.h"
#include "effects/Fx999Ensemble.h"
#include "effects/FxUtility.h"
#include "effects/Q7240FxVst.h"
#include "engine/SR4Vst.h"

using Q7240::CParameter;

extern "C" AEffect* VSTPluginMain(audioMasterCallback audioMaster);

namespace {

// Zero means that the host offers no time information: algoHost then answers 0 instead of a
// pointer. A test that sets a tempo has to put 0 back, because the value outlives the test.
double gAlgoHostTempo = 0.0;
// Static storage, because algoHost returns its address and the plug-in reads the struct after the
// callback has returned. Each request overwrites it.
VstTimeInfo gAlgoTimeInfo{};

// Answers time requests with the tempo alone: kVstTempoValid is the one flag set, so the other
// fields of the struct are not to be relied on. Other opcodes get 0.
long long algoHost(AEffect*, int opcode, int, long long, void*, float) {
    if (opcode == audioMasterGetTime && gAlgoHostTempo > 0.0) {
        gAlgoTimeInfo.tempo = gAlgoHostTempo;
        gAlgoTimeInfo.flags = kVstTempoValid;
        return (long long)(intptr_t)&gAlgoTimeInfo;
    }
    return 0;
}

struct AlgoEffectDeleter {
    void operator()(CQ7240FxVst* e) const { delete e; }
};
using AlgoEffect = std::unique_ptr<CQ7240FxVst, AlgoEffectDeleter>;

AlgoEffect makeAlgoEffect(float rate, int side) {
    AEffect* record = Q7240CreateEffectInstance(&algoHost, side);
    // The object field is an untyped pointer to the AudioEffect base, so it goes back to that type
    // first and down to the derived class second. A direct cast from void* would be wrong if the
    // base sat at an offset.
    auto* effect = static_cast<CQ7240FxVst*>(static_cast<AudioEffect*>(record->object));
    effect->setSampleRate(rate);
    return AlgoEffect(effect);
}

// Puts an algorithm in the state the plug-in leaves it in after a switch: fresh
// common block, sample rate, every parameter at its default.
template <typename Dsp> std::unique_ptr<Dsp> makeDsp(float rate) {
    // The order matters: the common block is reset first, then the rate is set, and only then do
    // the defaults go in, so that each SetParameter call runs on a fresh block at the final rate.
    auto dsp = std::make_unique<Dsp>(nullptr, 4);
    dsp->OnFxChanged();
    dsp->SetSampleRate(rate);
    // Index 15 is left out because it is the type selector of the plug-in, not a setting of the
    // algorithm; the series test switches types through it.
    for (int i = 0; i < 64; ++i)
        if (i != 15)
            dsp->SetParameter(i, dsp->GetParameterDefault(i), 0);
    return dsp;
}

// Inverse of a linear range, for writing a setting in its own unit. 20 BPM in 19 to 400 gives 1 /
// 381, about 0.0026. The two ends must differ.
float normalised(CQ7240FxDsp& dsp, int index, float v, float min, float max) {
    (void)dsp;
    (void)index;
    return (v - min) / (max - min);
}

// The type slots that play their own algorithm, each with a setting that makes its wet
// path differ from the input (index -1: the defaults already do).
struct BuiltType {
    // Position in the type list, not the type number: RegulateFromInt turns it into the value of
    // parameter 15, and sm_aiFxType[slot] gives the number that GetFxType reports.
    int slot;
    int param;
    float value;
};
// Slot 6 is the one entry with an extra setting. It is the four-band equalizer, whose default
// bands are flat, so its wet path would equal the input and fail the "not heard" check. Slot 0 is
// not in the list.
const std::vector<BuiltType> kBuiltTypes = {
    {1, -1, 0},  {2, -1, 0},  {3, -1, 0},  {4, -1, 0},  {5, -1, 0},  {6, 40, 1.0f}, {7, -1, 0},
    {8, -1, 0},  {9, -1, 0},  {10, -1, 0}, {11, -1, 0}, {12, -1, 0}, {13, -1, 0},   {14, -1, 0},
    {15, -1, 0}, {16, -1, 0}, {17, -1, 0}, {18, -1, 0}, {19, -1, 0},
};

// Stereo buffer that starts silent, since the vectors zero their samples. The tests pass ptrs() as
// both input and output, so processing overwrites the signal in place.
struct Block {
    std::vector<float> l, r;
    explicit Block(int frames) : l(size_t(frames)), r(size_t(frames)) {}
    float* io[2] = {nullptr, nullptr};
    // The pointers are fetched again on each call, so they match the vectors even if the Block was
    // copied or moved in between. They hold until a vector reallocates.
    float** ptrs() {
        io[0] = l.data();
        io[1] = r.data();
        return io;
    }
};

// One A4 of half a second at 120 per minute, then silence to the end of the file.
void writeShortNote(const std::string& path) {
    // The delta time 0x83 0x60 is 3 x 128 + 96 = 480 ticks, one quarter note. With no tempo event,
    // MIDI assumes 120 per minute, which makes it half a second.
    const std::vector<uint8_t> track = {0x00, 0x90, 69, 100, 0x83, 0x60, 0x80, 69, 0, 0x00, 0xFF, 0x2F, 0x00};
    // The division 0x01E0 is 480 ticks per quarter. The track length is a big-endian 32-bit value;
    // the track has 13 bytes, so three zero bytes and one size byte are enough. A track above 255
    // bytes would need the upper bytes filled too.
    std::vector<uint8_t> file = {'M', 'T',  'h',  'd', 0,   0,   0,   6, 0, 0, 0,
                                 1,   0x01, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, uint8_t(track.size())};
    file.insert(file.end(), track.begin(), track.end());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

// Peak of the left channel of a float WAV file from `fromSecond` on.
float leftPeakFrom(const std::string& path, double fromSecond) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Chunks start after the 12 bytes of "RIFF", size and "WAVE".
    size_t i = 12;
    uint32_t rate = 0;
    uint16_t channels = 0;
    float peak = 0.0f;
    while (i + 8 <= bytes.size()) {
        uint32_t size;
        std::memcpy(&size, &bytes[i + 4], 4);
        if (std::memcmp(&bytes[i], "fmt ", 4) == 0) {
            // Counted from the chunk start: 8 bytes of chunk header and 2 of format tag put the
            // channel count at 10 and the rate at 12.
            std::memcpy(&channels, &bytes[i + 10], 2);
            std::memcpy(&rate, &bytes[i + 12], 4);
        } else if (std::memcmp(&bytes[i], "data", 4) == 0 && channels > 0) {
            // The declared size is cut to the bytes really there, so a truncated file is not read
            // past its end. A frame is 4 bytes per channel, and "fmt " has to come before "data",
            // or the channel count is still 0 and the data is skipped.
            const size_t frames = std::min<size_t>(size, bytes.size() - i - 8) / (4 * size_t(channels));
            // If the file ends before fromSecond the loop does not run and the peak stays 0, so a
            // short file reads as silence.
            for (size_t f = size_t(fromSecond * rate); f < frames; ++f) {
                float v;
                std::memcpy(&v, &bytes[i + 8 + 4 * channels * f], 4);
                peak = std::max(peak, std::fabs(v));
            }
        }
        // RIFF pads chunks of odd size with one byte that the size does not count.
        i += 8 + size + (size & 1);
    }
    return peak;
}

} // namespace

TEST(SR4FxReverb, HallCombGainsDampingAndRateScaledLengths) {
    auto hall = makeDsp<CFx052Dsp>(48000.0f);
    // A reference to the live state: the checks further down read new values through it after each
    // SetParameter without fetching it again.
    const auto& s = hall->GetState();
    EXPECT_NEAR(s.combGain[0], 0.770f, 0.001f);
    EXPECT_NEAR(s.combGain[1], -0.776f, 0.001f);
    EXPECT_NEAR(s.combGain[2], 0.793f, 0.001f);
    EXPECT_NEAR(s.combGain[3], -0.794f, 0.001f);
    EXPECT_NEAR(s.dampCoeff[0], 0.300f, 0.001f);
    // 60 ms at 48 kHz is 2,880 samples, plus one. The same extra sample is what remains when
    // parameter 34 sets the pre-delay to zero below.
    EXPECT_EQ(s.preLength, 2881u);
    hall->SetParameter(32, 0.0f, 0);
    EXPECT_NEAR(s.combGain[0], 0.00039f, 0.00002f);
    hall->SetParameter(32, 1.0f, 0);
    EXPECT_NEAR(s.combGain[0], 0.9246f, 0.0005f);
    hall->SetParameter(33, 1.0f, 0);
    EXPECT_EQ(s.dampCoeff[0], 0.0f);
    EXPECT_EQ(hall->GetParameterDisplay(33, 1.0f), "Thru ");
    hall->SetParameter(34, 0.0f, 0);
    EXPECT_EQ(s.preLength, 1u);

    auto slow = makeDsp<CFx052Dsp>(44100.0f);
    EXPECT_EQ(slow->GetState().combLength[0], 5008u);
    // Dry/wet default 20: wet gain 0.3, dry gain 0.9.
    EXPECT_FLOAT_EQ(hall->GetParameterDefault(1), 0.2f);
}

TEST(SR4FxReverb, WetSignalArrivesAfterPreDelayAndDecays) {
    auto plate = makeDsp<CFx054Dsp>(48000.0f);
    plate->SetParameter(1, 1.0f, 0); // wet only
    plate->SetParameter(0, 0.0f, 0);
    plate->SetParameter(35, 0.0f, 0); // no undelayed share
    Block warm(9600);
    plate->ProcessReplacing(warm.ptrs(), warm.ptrs(), 9600); // smoothers settle
    const int frames = 48000;
    Block b(frames);
    // A single-sample impulse, so that whatever appears later in the block comes from the reverb
    // and not from the input.
    b.l[0] = b.r[0] = 0.5f;
    plate->ProcessReplacing(b.ptrs(), b.ptrs(), frames);
    // Nothing before the 60 ms pre-delay (2,881 samples) plus the section pipeline.
    float early = 0.0f, later = 0.0f;
    // Sample 0 is left out because any dry share of the impulse would land there. From 1 to 2,880
    // the input is zero and the reverb has not answered yet, which allows the exact comparison
    // with 0.
    for (int i = 1; i < 2881; ++i)
        early = std::max(early, std::fabs(b.l[size_t(i)]));
    for (int i = 2881; i < frames; ++i)
        later = std::max(later, std::fabs(b.l[size_t(i)]));
    EXPECT_EQ(early, 0.0f);
    EXPECT_GT(later, 1e-3f);
}

TEST(SR4FxDelay, ThreeTapDefaultsFollowTheHostTempo) {
    auto delay = makeDsp<CFx049Dsp>(48000.0f);
    delay->SetHostBpm(120.0f, 0);
    const auto& s = delay->GetState();
    // At 120 per minute a beat is 24,000 samples, so the three taps sit at 3/4, 2 and 1/2 of a
    // beat.
    EXPECT_EQ(s.targetDelay[1], 18000.0f);
    EXPECT_EQ(s.targetDelay[2], 48000.0f);
    EXPECT_EQ(s.targetDelay[3], 12000.0f);
    EXPECT_EQ(delay->GetParameterDisplay(32, delay->GetParameter(32)), "MIDI");
    EXPECT_EQ(delay->GetParameterDisplay(35, delay->GetParameter(35)), "      3");

    // Own tempo 20 BPM, whole notes x 16: every tap cut to the line.
    delay->SetParameter(32, normalised(*delay, 32, 20.0f, 19.0f, 400.0f), 0);
    // Each tap has its note value and its multiplier three indices after those of the tap before:
    // 34 and 35, 37 and 38, 40 and 41. At 20 BPM a whole note lasts 12 s and sixteen of them 192
    // s, or 9,216,000 samples, far past the limit of 262,143.
    for (int tap = 0; tap < 3; ++tap) {
        delay->SetParameter(34 + 3 * tap, 1.0f, 0);
        delay->SetParameter(35 + 3 * tap, 1.0f, 0);
    }
    for (int t = 1; t < 4; ++t)
        EXPECT_EQ(s.targetDelay[t], 262143.0f);
    EXPECT_EQ(delay->GetParameterDisplay(33, 0.0f), "OVER!!");
    delay->SetHostBpm(60.0f, 0); // own tempo wins
    EXPECT_EQ(s.targetDelay[1], 262143.0f);
}

TEST(SR4FxDelay, CrossDelayRoutesEchoesToTheOtherSide) {
    auto delay = makeDsp<CFx044Dsp>(48000.0f);
    delay->SetParameter(32, 1.0f, 0);                                    // Cross
    // RegulateFromInt gives the normalised value of step 10 out of 681; the check of targetDelay
    // below confirms that it means 10 ms, or 480 samples.
    delay->SetParameter(33, CParameter::RegulateFromInt(10, 681, 0), 0); // 10 ms
    delay->SetParameter(34, CParameter::RegulateFromInt(10, 681, 0), 0);
    delay->SetParameter(35, 0.75f, 0); // feedback 50
    delay->SetParameter(36, 0.75f, 0);
    delay->SetParameter(1, 1.0f, 0);
    delay->SetParameter(0, 0.0f, 0);
    EXPECT_EQ(delay->GetState().targetDelay[0], 480.0f);
    // Let the delay smoothing settle on 480 samples before the impulse.
    const int settle = 48000;
    // Without this second of silence the delay would still be gliding while the impulse passes,
    // and the echoes would miss the places checked below.
    Block quiet(settle);
    delay->ProcessReplacing(quiet.ptrs(), quiet.ptrs(), settle);
    const int frames = 1500;
    Block b(frames);
    b.l[0] = 0.5f;
    delay->ProcessReplacing(b.ptrs(), b.ptrs(), frames);
    // Looks five samples to either side, so that interpolation may spread an echo a little. The
    // position must lie at least five samples from both ends of the block.
    auto peakAround = [&](const std::vector<float>& v, int at) {
        float p = 0.0f;
        for (int i = at - 5; i <= at + 5; ++i)
            p = std::max(p, std::fabs(v[size_t(i)]));
        return p;
    };
    // The impulse enters on the left, comes out on the right after 480 samples, and the feedback
    // brings it back to the left at 960. Each echo must also be missing on the opposite side,
    // which a plain stereo delay would fail.
    EXPECT_GT(peakAround(b.r, 480), 0.1f);
    EXPECT_LT(peakAround(b.l, 480), 1e-4f);
    EXPECT_GT(peakAround(b.l, 960), 0.02f);
    EXPECT_LT(peakAround(b.r, 960), 1e-4f);
}

TEST(SR4FxDelay, MultiTapMappingsGainsAndFeedbackCeiling) {
    // The points checked show three ranges: 49 steps from 1 to 50 ms, 50 steps up to 300 ms and 27
    // steps up to 570 ms, which averages 1, 5 and 10 ms a step.
    EXPECT_FLOAT_EQ(CFx018Dsp::DelayMs(0), 1.0f);
    EXPECT_FLOAT_EQ(CFx018Dsp::DelayMs(49), 50.0f);
    EXPECT_FLOAT_EQ(CFx018Dsp::DelayMs(99), 300.0f);
    EXPECT_FLOAT_EQ(CFx018Dsp::DelayMs(126), 570.0f);
    EXPECT_FLOAT_EQ(CFx018Dsp::DepthSamples(30), 480.0f);
    EXPECT_NEAR(CFx018Dsp::DepthSamples(5), 28.57f, 0.01f);
    EXPECT_FLOAT_EQ(CFx018Dsp::LfoHz(41), 1.0f);
    EXPECT_FLOAT_EQ(CFx018Dsp::LfoHz(62), 13.0f);
    // The longest read at 192 kHz stays inside the line.
    EXPECT_LT(570.0f * 192.0f + 1.0f + 480.0f + 2.0f, float(CFx018Dsp::kLineFrames));

    auto taps = makeDsp<CFx018Dsp>(48000.0f);
    const auto& s = taps->GetState();
    EXPECT_FLOAT_EQ(s.targetDelay[0], 300.0f * 48.0f + 1.0f);
    EXPECT_FLOAT_EQ(s.gain[0][0], 0.25f); // tap 1 at -6: 0.75 x 1/3 on the left only
    EXPECT_EQ(s.gain[0][1], 0.0f);
    // Feedback 100 plus a full DMod push stays just below unity.
    taps->SetParameter(49, 1.0f, 0);
    taps->SetParameter(16, 1.0f, 0);
    taps->SetParameter(17, 1.0f, 0);
    taps->SetParameter(18, 1.0f, 0);
    const tagQ7240FxDspRam* ram = taps->GetRam();
    // The smoother runs as y = c * y + input and settles at input / (1 - c), so dividing by 1 - c
    // gives back the target gain without processing any audio. The expected value is 32767 /
    // 32768.
    const float c = ram->common[kRamOwnCoeff].f;
    EXPECT_NEAR(ram->common[kRamOwnInput].f / (1.0f - c), 0.999969482421875f, 1e-5f);
}

TEST(SR4FxModulation, LfoRatesDistancesAndBipolarMix) {
    auto flanger = makeDsp<CFx020Dsp>(48000.0f);
    // Default mix -50: wet inverted at 0.75, dry 0.75.
    const tagQ7240FxDspRam* ram = flanger->GetRam();
    // These smoother inputs carry an added 0.01, which has to come off before the division by 1 -
    // c. Wet and dry use the same coefficient here.
    const float c = ram->common[kRamCoeff + 1].f;
    EXPECT_NEAR((ram->common[kRamInput + 1].f - 0.01f) / (1.0f - c), -0.75f, 1e-3f);
    EXPECT_NEAR((ram->common[kRamOwnInput].f - 0.01f) / (1.0f - c), 0.75f, 1e-3f);
    EXPECT_EQ(flanger->GetParameterDisplay(1, 0.25f), "050:-050");

    flanger->SetHostBpm(120.0f, 0);
    flanger->SetParameter(37, 1.0f, 0); // tempo sync, "1/4" x 1 at the host tempo
    // A quarter note at 120 per minute lasts half a second, hence 2 Hz.
    EXPECT_FLOAT_EQ(flanger->LfoHz(), 2.0f);
    EXPECT_EQ(flanger->GetState().increment, Q7240Lfo::Increment(2.0f, 48000.0f));
    flanger->SetParameter(37, 0.0f, 0);
    flanger->SetParameter(36, 1.0f, 0); // 20 Hz free rate, pushed further by DMod
    flanger->SetParameter(16, 1.0f, 0);
    flanger->SetParameter(17, 1.0f, 0);
    flanger->SetParameter(18, 1.0f, 0);
    // The free rate already stands at its top, so the modulation on parameters 16 to 18 must not
    // lift it over 20 Hz. With the rate and parameter 17 at 0 it ends at the lower limit, 0.02 Hz.
    EXPECT_FLOAT_EQ(flanger->LfoHz(), 20.0f);
    flanger->SetParameter(36, 0.0f, 0);
    flanger->SetParameter(17, 0.0f, 0);
    EXPECT_FLOAT_EQ(flanger->LfoHz(), 0.02f);

    // The distance follows the rate in multiples of 48 kHz, so that it spans the same time at each
    // rate.
    EXPECT_EQ(makeDsp<CFx023Dsp>(48000.0f)->GetState().distance, 1u);
    EXPECT_EQ(makeDsp<CFx023Dsp>(96000.0f)->GetState().distance, 2u);
    EXPECT_EQ(makeDsp<CFx023Dsp>(192000.0f)->GetState().distance, 4u);

    auto ensemble = makeDsp<CFx999Dsp>(48000.0f);
    EXPECT_EQ(ensemble->GetState().fastIncrement[0], Q7240Lfo::Increment(5.2f, 48000.0f));
    // 2^32 / 3 rounded down: on a 32-bit phase the second voice starts a third of a cycle after
    // phase 0.
    EXPECT_EQ(ensemble->GetState().fastPhase[1], 1431655765u);
    // Intensity 0 still modulates by 1.6 ms.
    ensemble->SetParameter(34, 0.0f, 0);
    const tagQ7240FxDspRam* eram = ensemble->GetRam();
    EXPECT_NEAR((eram->common[kRamOwnInput + 1].f - 0.01f) / (1.0f - eram->common[kRamOwnCoeff + 1].f),
                48000.0f * 0.0016f, 0.05f);
}

TEST(SR4FxDynamics, FaderCurveAndDecibelTables) {
    // Amplitudes stored by fader position: 0 is true silence, not a low level, 42 is unity and 54
    // is +6 dB. Between 31 and 42 the checked points are 5.5 dB apart over 11 steps, half a
    // decibel each.
    const float* fader = CQ7240FxDsp::sm_afFaderCurve;
    EXPECT_EQ(fader[0], 0.0f);
    EXPECT_FLOAT_EQ(fader[1], std::pow(10.0f, -56.0f / 20.0f));
    EXPECT_FLOAT_EQ(fader[6], std::pow(10.0f, -36.0f / 20.0f));
    EXPECT_FLOAT_EQ(fader[13], std::pow(10.0f, -23.0f / 20.0f));
    EXPECT_FLOAT_EQ(fader[31], std::pow(10.0f, -5.5f / 20.0f));
    EXPECT_FLOAT_EQ(fader[42], 1.0f);
    EXPECT_FLOAT_EQ(fader[54], std::pow(10.0f, 6.0f / 20.0f));

    // The checked points follow 10 * log10(1 + i / 8192), so the table covers one octave of power
    // from 1 to 2: entry 4096 stands for 1.5 and entry 8192 for 2.
    const float* log = CFx200Dsp::DecibelLogTable();
    // The checked points follow 10^(-i / 1024): 1024 steps take the gain down by a factor of ten.
    const float* exp = CFx200Dsp::DecibelExpTable();
    EXPECT_EQ(log[0], 0.0f);
    EXPECT_NEAR(log[4096], 10.0f * std::log10(1.5f), 1e-6f);
    EXPECT_NEAR(log[8192], 3.0103f, 1e-4f);
    EXPECT_EQ(exp[0], 1.0f);
    EXPECT_NEAR(exp[1024], 0.1f, 1e-7f);
    EXPECT_NEAR(exp[512], std::pow(10.0f, -0.5f), 1e-6f);
}

TEST(SR4FxDynamics, CompressorLookaheadAndGainLaws) {
    auto comp = makeDsp<CFx200Dsp>(48000.0f);
    // 2 x 1.35 ms x 48 is 129.6, cut to 129. The 7.5 ms limit below gives 360 in the same way.
    EXPECT_EQ(comp->GetState().delay, 129); // twice the 1.35 ms attack
    comp->SetParameter(37, 1.0f, 0);        // attack 500 ms: limited to 7.5 ms
    EXPECT_EQ(comp->GetState().delay, 360);
    comp->SetParameter(39, 0.0f, 0);
    EXPECT_EQ(comp->GetState().delay, 0);
    EXPECT_EQ(comp->GetParameterDisplay(34, 1.0f), "oo  :1");
    EXPECT_EQ(comp->GetSignalLevel(2), 0.0f);

    // Ratio oo:1 at -40 dB with no knee holds a full-scale peak at the threshold.
    comp->SetParameter(37, 0.0f, 0); // attack 0.1 ms
    comp->SetParameter(33, 1.0f, 0); // peak detection
    comp->SetParameter(34, 1.0f, 0); // oo:1
    comp->SetParameter(35, 0.0f, 0); // -40 dB
    comp->SetParameter(36, 0.0f, 0); // hard knee
    comp->SetParameter(1, 1.0f, 0);
    comp->SetParameter(0, 0.0f, 0);
    const int frames = 9600;
    Block b(frames);
    std::fill(b.l.begin(), b.l.end(), 1.0f);
    std::fill(b.r.begin(), b.r.end(), 1.0f);
    comp->ProcessReplacing(b.ptrs(), b.ptrs(), frames);
    // With an infinite ratio, a 0 dB input over a -40 dB threshold loses all 40 dB and comes out
    // at 0.01. The last sample is read so that the detector has had 200 ms to settle, and meter 0
    // reports the reduction in decibels.
    EXPECT_NEAR(b.l[frames - 1], 0.01f, 0.002f);
    EXPECT_NEAR(comp->GetSignalLevel(0), 40.0f, 0.1f);

    for (float rate : {44100.0f, 48000.0f, 96000.0f}) {
        auto dyn = makeDsp<CFx002Dsp>(rate);
        // Truncated, not rounded: 44.1 kHz gives 25.7 and so 25 samples, 48 kHz gives 28 and 96
        // kHz gives 56.
        EXPECT_EQ(dyn->GetState().delay, uint32_t(rate * 28.0f / 48000.0f)) << rate;
    }
    // Constant full scale: the gain settles at s (0.06 at the default sensitivity).
    auto dyn = makeDsp<CFx002Dsp>(48000.0f);
    dyn->SetParameter(0, 0.0f, 0);
    Block full(48000);
    std::fill(full.l.begin(), full.l.end(), 1.0f);
    full.r.assign(full.r.size(), 0.0f);
    dyn->ProcessReplacing(full.ptrs(), full.ptrs(), 48000);
    EXPECT_NEAR(dyn->GetState().gain[0], 0.06f, 1e-3f);
    EXPECT_NEAR(dyn->GetState().gain[1], 1.0f, 1e-3f); // separate detectors: the silent right stays open
    EXPECT_NEAR(dyn->GetSignalLevel(0), 0.06f, 1e-3f);
    // The settled gain times the two output factors is about 0.242.
    EXPECT_NEAR(full.l[47999], 0.06f * 11.52f * 0.35f, 2e-3f);
}

TEST(SR4FxDynamics, MasteringLimiterStaysWithinItsCeilingAtAnyBlockLength) {
    float sum = 0.0f;
    // Coefficients are read at every fourth table entry. Their sum is the gain the filter gives a
    // constant input, so a steady gain comes out at 0.998 of its value; the quiet-passage check
    // below uses that factor.
    for (int k = 0; k < CFx201Dsp::kTaps; ++k)
        sum += CFx201Dsp::sm_afGainFIRCoeff[4 * k];
    EXPECT_NEAR(sum, 0.998f, 1e-3f);
    EXPECT_FLOAT_EQ(CFx201Dsp::sm_afGainFIRCoeff[4 * 32], 0.03030303f);
    EXPECT_FLOAT_EQ(CFx201Dsp::sm_afGainFIRCoeff[4 * 64], 6.860723e-05f);

    auto limiter = makeDsp<CFx201Dsp>(48000.0f);
    limiter->SetParameter(32, 0.6f, 0); // threshold -12 dB
    limiter->SetParameter(33, 0.8f, 0); // ceiling -6 dB
    limiter->SetParameter(34, 0.0001f, 0);
    limiter->SetParameter(1, 1.0f, 0);
    limiter->SetParameter(0, 0.0f, 0);
    // One host block longer than the gain history, with bursts of changing level.
    const int frames = 40000;
    Block b(frames);
    for (int i = 0; i < frames; ++i) {
        // The level changes every 3,000 samples, starting quiet: even stretches play at 0.05 and
        // odd ones at full scale.
        const float level = (i / 3000) % 2 ? 1.0f : 0.05f;
        b.l[size_t(i)] = level * std::sin(0.05f * float(i));
        b.r[size_t(i)] = level * std::sin(0.031f * float(i));
    }
    limiter->ProcessReplacing(b.ptrs(), b.ptrs(), frames);
    const float ceiling = std::pow(10.0f, -6.0f / 20.0f);
    float peak = 0.0f, quietPeak = 0.0f;
    for (int i = 0; i < frames; ++i) {
        peak = std::max({peak, std::fabs(b.l[size_t(i)]), std::fabs(b.r[size_t(i)])});
        // Samples 30,000 to 32,999 are a quiet stretch. Its first 500 are skipped so that the
        // limiter can recover from the loud burst before. The expected peak is 0.05 x 3.98 x 0.501
        // x 0.998, about 0.0996.
        if (i >= 30500 && i < 33000)
            quietPeak = std::max(quietPeak, std::fabs(b.l[size_t(i)]));
    }
    EXPECT_LE(peak, ceiling * 1.0001f);
    EXPECT_GT(peak, ceiling * 0.95f);
    // A -26 dB passage comes out raised by the 12 dB drive.
    EXPECT_NEAR(quietPeak, 0.05f * std::pow(10.0f, 12.0f / 20.0f) * ceiling * 0.998f, 0.02f);
    EXPECT_EQ(limiter->GetSignalLevel(1), 0.0f);
}

TEST(SR4FxDynamics, MultiBandLimiterLimitsTheBandThatCarriesTheSignal) {
    auto bands = makeDsp<CFx091Dsp>(48000.0f);
    bands->SetParameter(0, 0.0f, 0);
    const int frames = 24000;
    Block b(frames);
    for (int i = 0; i < frames; ++i)
        b.l[size_t(i)] = b.r[size_t(i)] = 0.9f * std::sin(2.0f * 3.1415927f * 1120.0f * float(i) / 48000.0f);
    bands->ProcessReplacing(b.ptrs(), b.ptrs(), frames / 2);
    for (int m = 0; m < 18; ++m)
        bands->GetSignalLevel(m); // reading clears the meters at the next block
    // Points at the second half of the same buffers, so the tone carries on without a jump. The
    // first half lets the filters and detectors settle, and its meter readings are dropped by the
    // loop above.
    float* second[2] = {b.l.data() + frames / 2, b.r.data() + frames / 2};
    bands->ProcessReplacing(second, second, frames / 2);
    EXPECT_LT(bands->GetSignalLevel(1), 0.5f);
    EXPECT_LT(bands->GetSignalLevel(4), 0.5f);
    EXPECT_GT(bands->GetSignalLevel(0), bands->GetSignalLevel(1));
    EXPECT_EQ(bands->GetSignalLevel(18), 0.0f);
}

TEST(SR4FxFilters, VowelFormantsBlendAndShift) {
    EXPECT_FLOAT_EQ(CFx013Dsp::sm_afFormantHz[0][0], 715.21466f);
    EXPECT_FLOAT_EQ(CFx013Dsp::sm_afFormantHz[1][1], 2543.3352f);
    EXPECT_FLOAT_EQ(CFx013Dsp::sm_afFormantQ[3][3], 7.7545352f);
    EXPECT_FLOAT_EQ(CFx013Dsp::sm_afFormantHz[4][3], 3321.5566f);

    auto vowel = makeDsp<CFx013Dsp>(48000.0f);
    const auto& s = vowel->GetState();
    // Defaults: top "I", centre "A", bottom "U"; the centre slot holds the "A" formants.
    const float f = 2.0f * (1.0f - std::cos(6.2831855f * 715.21466f / 48000.0f));
    // Worked through, f is about 0.00876 and c about 0.0925. The shift checks below scale this c,
    // by 1.4 at +100 and by 0.3 at -100.
    const float c = std::sqrt(f / (std::sqrt(f) / 3.95348f + 1.0f));
    EXPECT_NEAR(s.freq[1][0], c, 1e-6f);
    EXPECT_NEAR(s.damp[1][0], (1.0f - 0.5f * 0.9999695f) * (f - c * c) / (f * c) / 0.55f, 1e-5f);
    EXPECT_EQ(vowel->GetParameterDisplay(39, vowel->GetParameter(39)), "I");
    EXPECT_EQ(vowel->GetParameterDisplay(33, 0.5f), "Center");
    vowel->SetParameter(42, 1.0f, 0); // shift +100
    EXPECT_NEAR(s.freq[1][0], c * 1.4f, 1e-6f);
    vowel->SetParameter(42, 0.0f, 0); // shift -100
    EXPECT_NEAR(s.freq[1][0], c * 0.3f, 1e-6f);
    // Opposite channels cancel in the mono sum: the wet path is silent.
    vowel->SetParameter(1, 1.0f, 0);
    vowel->SetParameter(0, 0.0f, 0);
    Block b(4800);
    for (int i = 0; i < 4800; ++i) {
        b.l[size_t(i)] = 0.5f * std::sin(0.05f * float(i));
        b.r[size_t(i)] = -b.l[size_t(i)];
    }
    vowel->ProcessReplacing(b.ptrs(), b.ptrs(), 4800);
    // Right is the exact negative of left, so the sum cancels bit for bit and the filter state can
    // be compared with 0 without a tolerance.
    EXPECT_EQ(s.band[0], 0.0f);
}

TEST(SR4FxFilters, FlatEqualizerPassesAndDecimatorHoldsAndTruncates) {
    auto eq = makeDsp<CFx007Dsp>(48000.0f);
    float info[20];
    eq->Get4BandEQInfo(0, info);
    for (int band = 0; band < 4; ++band) {
        EXPECT_NEAR(info[5 * band], 1.0f, 1e-6f) << band;
        // Five coefficients per band. In a flat band the feedback terms cancel the feedforward
        // ones, and since feedback is stored with the opposite sign, entries 1 and 3 differ only
        // in sign.
        EXPECT_NEAR(info[5 * band + 1], -info[5 * band + 3], 1e-6f) << band;
    }
    eq->SetParameter(33, 1.0f, 0); // band 1 low shelf
    eq->Get4BandEQInfo(0, info);
    // A shelf is first order, so both second-order terms, entries 2 and 4 of the band, are zero.
    EXPECT_EQ(info[2], 0.0f);
    EXPECT_EQ(info[4], 0.0f);

    EXPECT_EQ(CFx014Dsp::BitMask(24), 0xFFFFFFFFu);
    // The mask keeps the top bits of a 32-bit sample. At 24 bits it passes the whole word, not
    // just the upper 24.
    EXPECT_EQ(CFx014Dsp::BitMask(4), 0xF0000000u);
    auto decimator = makeDsp<CFx014Dsp>(48000.0f);
    decimator->SetParameter(32, 0.0f, 0); // no anti-alias filter
    decimator->SetParameter(34, 1.0f, 0); // no damping
    decimator->SetParameter(35, 0.0f, 0); // 4 bits
    decimator->SetParameter(1, 1.0f, 0);
    decimator->SetParameter(0, 0.0f, 0);
    Block warm(9600);
    decimator->ProcessReplacing(warm.ptrs(), warm.ptrs(), 9600);
    const int frames = 480;
    Block b(frames);
    for (int i = 0; i < frames; ++i)
        b.l[size_t(i)] = b.r[size_t(i)] = 0.9f * std::sin(0.013f * float(i));
    decimator->ProcessReplacing(b.ptrs(), b.ptrs(), frames);
    const auto& s = decimator->GetState();
    // Four bits give 16 levels over -1 to 1, a step of 1/8, so a held value times 8 must be a
    // whole number.
    EXPECT_EQ(s.held[0] * 8.0f, std::round(s.held[0] * 8.0f));
    // 12 kHz at 48 kHz: each held value lasts four samples.
    int changes = 0;
    for (int i = 1; i < frames; ++i)
        changes += b.l[size_t(i)] != b.l[size_t(i - 1)];
    // 480 samples held in fours change at most 120 times, with one more allowed because a hold
    // need not begin at the block start. The lower bound rules out an output that is merely stuck.
    EXPECT_LE(changes, frames / 4 + 1);
    EXPECT_GT(changes, 10);
}

TEST(SR4FxFilters, ExciterWithoutBlendDelaysByTheEmphaticPoint) {
    auto exciter = makeDsp<CFx011Dsp>(48000.0f);
    exciter->SetParameter(32, 0.5f, 0); // blend 0
    exciter->SetParameter(1, 1.0f, 0);
    exciter->SetParameter(0, 0.0f, 0);
    Block warm(9600);
    exciter->ProcessReplacing(warm.ptrs(), warm.ptrs(), 9600);
    Block b(64);
    b.l[0] = b.r[0] = 0.5f;
    exciter->ProcessReplacing(b.ptrs(), b.ptrs(), 64);
    // The shelves at 0 dB pass the impulse one frame late (the pipelined high shelf), then 3 frames of point
    // delay.
    int at = 0;
    // The strict comparison keeps the earliest of equal peaks.
    for (int i = 0; i < 64; ++i)
        if (std::fabs(b.l[size_t(i)]) > std::fabs(b.l[size_t(at)]))
            at = i;
    EXPECT_EQ(at, 4);
    EXPECT_NEAR(b.l[size_t(at)], 0.5f, 0.01f);
    // Depth 100 with a mono input and both enhancer delays 0: e - e, silence.
    exciter->SetParameter(34, 0.0f, 0);
    exciter->SetParameter(35, 0.0f, 0);
    exciter->SetParameter(36, 1.0f, 0);
    Block mono(9600);
    for (int i = 0; i < 9600; ++i)
        mono.l[size_t(i)] = mono.r[size_t(i)] = 0.5f * std::sin(0.02f * float(i));
    exciter->ProcessReplacing(mono.ptrs(), mono.ptrs(), 9600);
    EXPECT_NEAR(mono.l[9599], 0.0f, 1e-4f);
}

TEST(SR4FxFilters, OverdriveClipsIntoTheShaperAndReportsItsEq) {
    auto drive = makeDsp<CFx006Dsp>(48000.0f);
    float info[15];
    drive->Get3BandEQInfo(0, info);
    EXPECT_EQ(info[2], 0.0f); // the low band is a shelf
    EXPECT_EQ(info[4], 0.0f);
    // The second band starts at index 5 and is second order, so its entry 2 is not zero as it is
    // for the shelf.
    EXPECT_NE(info[5 + 2], 0.0f);
    EXPECT_EQ(drive->GetParameterDisplay(37, 0.0f), "Thru");

    // Hi-Gain at drive 100, cabinet off, EQ flat: a full clip gives 0.36 x 0.64^2 x W3.
    drive->SetParameter(35, 1.0f, 0);
    drive->SetParameter(36, 1.0f, 0);
    drive->SetParameter(48, 0.0f, 0);
    for (int gain : {40, 43, 46})
        drive->SetParameter(gain, 0.5f, 0);
    drive->SetParameter(1, 1.0f, 0);
    drive->SetParameter(0, 0.0f, 0);
    const int frames = 9600;
    Block b(frames);
    for (int i = 0; i < frames; ++i)
        b.l[size_t(i)] = b.r[size_t(i)] = 0.5f * std::sin(2.0f * 3.1415927f * 200.0f * float(i) / 48000.0f);
    drive->ProcessReplacing(b.ptrs(), b.ptrs(), frames);
    float peak = 0.0f;
    // Only the second half is measured, after the parameter smoothing has settled. The expected
    // peak is 0.36 x 0.4096 x 0.4, about 0.059.
    for (int i = frames / 2; i < frames; ++i)
        peak = std::max(peak, std::fabs(b.l[size_t(i)]));
    const float w3 = 10.0f * 0.04f; // output level 10
    EXPECT_NEAR(peak, 0.3599853515625f * 0.64f * 0.64f * w3, 0.01f);
}

// The instrument hands the EQ curve of the slot that plays an EQ to its interface.
TEST(SR4FxFilters, InstrumentReportsTheEqualizerCurvesOfItsSlots) {
    auto host = [](AEffect*, int opcode, int, long long, void*, float) -> long long {
        return opcode == audioMasterVersion ? 2400 : 0;
    };
    AEffect* record = VSTPluginMain(host);
    ASSERT_NE(record, nullptr);
    std::unique_ptr<SR4::CSR4Vst> instrument(
        static_cast<SR4::CSR4Vst*>(static_cast<AudioEffect*>(record->object)));
    instrument->setSampleRate(48000.0f);
    instrument->resume();
    float curve[20];
    // A marker value no query has written: if -7 is still there after a call that returned 0, the
    // buffer was left untouched.
    std::fill(std::begin(curve), std::end(curve), -7.0f);
    SR4::FxEQInfo info{0, curve};
    EXPECT_EQ(instrument->Get4BandEQInfo(0, &info), 0.0f); // no EQ in the slot
    EXPECT_EQ(curve[0], -7.0f);
    // Parameters 124 and 188 choose the types of effects 1 and 2. Slot 6 is the four-band
    // equalizer and slot 5 the overdrive with its three bands, so each query must answer 1 only
    // for the effect that plays the matching kind.
    instrument->setParameter(124, CParameter::RegulateFromInt(6, CQ7240FxVst::kNumTypes, 0));
    instrument->setParameter(188, CParameter::RegulateFromInt(5, CQ7240FxVst::kNumTypes, 0));
    EXPECT_EQ(instrument->Get4BandEQInfo(0, &info), 1.0f);
    EXPECT_NEAR(curve[0], 1.0f, 1e-6f); // flat bands
    EXPECT_EQ(instrument->Get3BandEQInfo(0, &info), 0.0f);
    EXPECT_EQ(instrument->Get3BandEQInfo(1, &info), 1.0f);
    EXPECT_EQ(curve[2], 0.0f); // the drive's low band is a shelf
    EXPECT_EQ(instrument->Get4BandEQInfo(3, &info), 0.0f);
}

// Every type in both plug-ins in series: the wet path is heard, the output stays in
// range, silence returns to silence, and switching types mid-signal does not click.
TEST(SR4FxSeries, EveryTypeThroughBothPlugInsInSeries) {
    constexpr float kRate = 48000.0f;
    constexpr int kBlock = 512;
    gAlgoHostTempo = 120.0;
    AlgoEffect fx1 = makeAlgoEffect(kRate, 0), fx2 = makeAlgoEffect(kRate, 1);
    double phase = 0.0;
    int block = kBlock;
    // The phase lives outside the lambda, so the tone runs on across calls; a restart would make a
    // jump that the click check would blame on the switch. The lambda returns void because ASSERT
    // needs that, and a failed ASSERT leaves only the lambda, not the test.
    auto run = [&](int frames, float amplitude, std::vector<float>* outL, std::vector<float>* inL) {
        Block b(block);
        for (int done = 0; done < frames; done += block) {
            const int n = std::min(block, frames - done);
            for (int i = 0; i < n; ++i) {
                const float v = amplitude * float(std::sin(phase));
                phase += 2.0 * M_PI * 220.0 / double(kRate);
                b.l[size_t(i)] = v;
                // Not in opposite phase, so the algorithms that sum to mono hear it too.
                b.r[size_t(i)] = amplitude * float(std::sin(phase + 1.0));
                if (inL)
                    inL->push_back(v);
            }
            fx1->ProcessReplacing(b.ptrs(), b.ptrs(), n);
            fx2->ProcessReplacing(b.ptrs(), b.ptrs(), n);
            if (outL)
                outL->insert(outL->end(), b.l.begin(), b.l.begin() + n);
            for (int i = 0; i < n; ++i) {
                ASSERT_TRUE(std::isfinite(b.l[size_t(i)]) && std::isfinite(b.r[size_t(i)]));
                ASSERT_LE(std::fabs(b.l[size_t(i)]), 1.0f);
                ASSERT_LE(std::fabs(b.r[size_t(i)]), 1.0f);
            }
        }
    };
    for (size_t entry = 0; entry < kBuiltTypes.size(); ++entry) {
        const int slot = kBuiltTypes[entry].slot;
        SCOPED_TRACE(CQ7240FxVst::sm_asFxName[slot]);
        const float type = CParameter::RegulateFromInt(slot, CQ7240FxVst::kNumTypes, 0);
        fx1->SetParameter(15, type, 0);
        fx2->SetParameter(15, type, 0);
        run(8192, 0.0f, nullptr, nullptr); // through the switch
        ASSERT_EQ(fx1->GetFxType(), CQ7240FxVst::sm_aiFxType[slot]);
        // Fully wet, so that what comes out is the algorithm's own signal.
        fx1->SetParameter(1, 1.0f, 0);
        // Set after the switch has been run through, because a switch puts the parameters back to
        // their defaults.
        fx2->SetParameter(1, 1.0f, 0);
        if (kBuiltTypes[entry].param >= 0) {
            fx1->SetParameter(kBuiltTypes[entry].param, kBuiltTypes[entry].value, 0);
            fx2->SetParameter(kBuiltTypes[entry].param, kBuiltTypes[entry].value, 0);
        }

        std::vector<float> out, in;
        run(48000, 0.4f, &out, &in);
        double diff = 0.0, energy = 0.0;
        for (size_t i = 0; i < out.size(); ++i) {
            diff += (double(out[i]) - double(in[i])) * (double(out[i]) - double(in[i]));
            energy += double(out[i]) * double(out[i]);
        }
        // Fully wet: the output is the algorithm's own signal, audible and not the input.
        EXPECT_GT(std::sqrt(energy / double(out.size())), 0.01) << "wet path silent";
        EXPECT_GT(std::sqrt(diff / double(out.size())), 1e-3) << "wet path not heard";

        // Switch the first plug-in to the next type while the tone plays.
        const int next = kBuiltTypes[(entry + 1) % kBuiltTypes.size()].slot;
        std::vector<float> steady, around;
        run(4096, 0.4f, &steady, nullptr);
        fx1->SetParameter(15, CParameter::RegulateFromInt(next, CQ7240FxVst::kNumTypes, 0), 0);
        run(8192, 0.4f, &around, nullptr);
        // A click shows as a sample-to-sample step larger than the signal makes by itself. The
        // steady output of the same chain sets the scale, and the 0.02 leaves room for types whose
        // own steps are tiny.
        float steadyStep = 0.0f, switchStep = 0.0f;
        for (size_t i = 1; i < steady.size(); ++i)
            steadyStep = std::max(steadyStep, std::fabs(steady[i] - steady[i - 1]));
        for (size_t i = 1; i < around.size(); ++i)
            switchStep = std::max(switchStep, std::fabs(around[i] - around[i - 1]));
        EXPECT_LT(switchStep, 2.0f * steadyStep + 0.02f) << "switch clicked";
        // Back to the type under test before its decay is measured; otherwise the tail heard below
        // would be that of the next type.
        fx1->SetParameter(15, type, 0);

        // Silence returns to silence.
        run(8 * 48000, 0.0f, nullptr, nullptr);
        std::vector<float> tail;
        run(4096, 0.0f, &tail, nullptr);
        float peak = 0.0f;
        for (float v : tail)
            peak = std::max(peak, std::fabs(v));
        EXPECT_LT(peak, 1e-7f) << "silence did not return";

        // One host block longer than any algorithm's history.
        block = 20000;
        run(20000, 0.9f, nullptr, nullptr);
        block = kBlock;
    }
    // Other tests share the global, so the host goes back to offering no tempo.
    gAlgoHostTempo = 0.0;
}

#ifdef SORVIK_HOST_PROGRAM
// The host renders the instrument with a delay in effect 1 and a reverb in effect 2: their
// tails ring on after the dry voice has ended.
TEST(SR4FxRender, HostRendersSaltrimThroughDelayAndReverb) {
    TempDir folder;
    const std::string midi = folder.file("note.mid");
    writeShortNote(midi);
    const std::string base = std::string(SORVIK_HOST_PROGRAM) + " render-framework SR4Core --midi " + midi;
    const std::string dry = folder.file("dry.wav"), wet = folder.file("wet.wav");
    const float delay = CParameter::RegulateFromInt(15, CQ7240FxVst::kNumTypes, 0);
    const float reverb = CParameter::RegulateFromInt(16, CQ7240FxVst::kNumTypes, 0);
    // Both renders use the same note and differ only in the two type parameters, so a level after
    // the note can only come from the effects.
    for (const std::string& command :
         {base + " --out " + dry, base + " --out " + wet + " --param 124=" + std::to_string(delay) +
                                      " --param 188=" + std::to_string(reverb)}) {
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    }
    // The note ends at 0.5 s, so 1.2 s leaves the voice 0.7 s to die away.
    EXPECT_LT(leftPeakFrom(dry, 1.2), 1e-4f);
    EXPECT_GT(leftPeakFrom(wet, 1.2), 1e-3f);
}
#endif
