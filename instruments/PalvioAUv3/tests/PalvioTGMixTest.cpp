// The tone generator's stereo image and output level: unison spread, master pan,
// the global output gain steps and the analog pitch drift.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PalvioAUv3/PalvioTG.h"
#include "PalvioRenderHelpers.h"

namespace {

using velmar::sorvik::plugin::palvio::PalvioTG;
using namespace palvio_render;

constexpr int kUnisonVoicesRow = 89;
constexpr int kUnisonSpreadRow = 91;
constexpr int kAnalogRow = 92;
constexpr int kMasterPanRow = 95;
constexpr int kOutputVolumeRow = 94;
constexpr int kOutputGain = 14; // global row

struct Stereo {
    std::vector<float> left;
    std::vector<float> right;
};

// A held note through the tone generator and its output stage, as the instrument renders it.
Stereo renderStereo(PalvioTG& tg, int note, double seconds) {
    float scratch[2][64];
    float* settle[2] = {scratch[0], scratch[1]};
    tg.ProcessReplacing(nullptr, settle, 64);
    tg.NoteOn(note, 100);
    const int frames = int(seconds * kRate);
    Stereo out{std::vector<float>(size_t(frames)), std::vector<float>(size_t(frames))};
    for (int at = 0; at < frames; at += 512) {
        const int n = std::min(512, frames - at);
        float* outs[2] = {out.left.data() + at, out.right.data() + at};
        tg.ProcessReplacing(nullptr, outs, n);
        tg.PostProcessReplacing(outs, outs, n);
    }
    return out;
}

double rms(const std::vector<float>& x) {
    double sum = 0.0;
    const size_t from = x.size() / 4; // past the attack and the first control updates
    for (size_t i = from; i < x.size(); ++i)
        sum += double(x[i]) * x[i];
    return std::sqrt(sum / double(x.size() - from));
}

// Side over mid: 0 for a centred image, growing as it widens.
double width(const Stereo& s) {
    std::vector<float> mid(s.left.size());
    std::vector<float> side(s.left.size());
    for (size_t i = 0; i < mid.size(); ++i) {
        mid[i] = s.left[i] + s.right[i];
        side[i] = s.left[i] - s.right[i];
    }
    return rms(side) / rms(mid);
}

void quietSaw(PalvioTG& tg) {
    programDefaults(tg, 1, 1, 1.0f);
    tg.SetProgParameter(kOutputVolumeRow, 0.3f, false); // the limiter stays out of the way
}

TEST(PalvioTGMix, UnisonSpreadWidensTheStackFromMono) {
    double widths[2] = {};
    for (int spread = 0; spread < 2; ++spread) {
        PalvioTG tg;
        quietSaw(tg);
        tg.SetProgParameter(kUnisonVoicesRow, 3.0f / 15.0f, false); // four voices per note
        tg.SetProgParameter(kUnisonSpreadRow, float(spread), false);
        widths[spread] = width(renderStereo(tg, 57, 0.5));
    }
    EXPECT_LT(widths[0], 1e-6) << "without spread the stack stays in the centre";
    EXPECT_GT(widths[1], 0.3) << "full spread fans the stack out";
}

TEST(PalvioTGMix, MasterPanMovesTheWholeImage) {
    struct Case {
        float pan;
        double leftOverRight;
    };
    for (const Case c : {Case{0.0f, 20.0}, Case{0.5f, 1.0}, Case{1.0f, 0.05}}) {
        SCOPED_TRACE(c.pan);
        PalvioTG tg;
        quietSaw(tg);
        tg.SetProgParameter(kMasterPanRow, c.pan, false);
        const Stereo s = renderStereo(tg, 57, 0.4);
        const double ratio = rms(s.left) / std::max(rms(s.right), 1e-12);
        if (c.leftOverRight > 1.0)
            EXPECT_GT(ratio, c.leftOverRight);
        else if (c.leftOverRight < 1.0)
            EXPECT_LT(ratio, c.leftOverRight);
        else
            EXPECT_NEAR(ratio, 1.0, 1e-6);
    }
}

TEST(PalvioTGMix, OutputGainStepsScaleTheLevel) {
    double levels[4] = {};
    for (int step = 0; step < 4; ++step) {
        PalvioTG tg;
        quietSaw(tg);
        tg.SetGlobalParameter(kOutputGain, float(step) / 3.0f, false);
        levels[step] = rms(renderStereo(tg, 57, 0.4).left);
    }
    ASSERT_GT(levels[2], 1e-3);
    EXPECT_NEAR(levels[0] / levels[2], 0.25, 0.01) << "-12 dB";
    EXPECT_NEAR(levels[1] / levels[2], 0.5, 0.01) << "-6 dB";
    EXPECT_NEAR(levels[3] / levels[2], 2.0, 0.05) << "+6 dB";
}

// Each started voice takes its own offset of the analog table, scaled by "Analog".
TEST(PalvioTGMix, AnalogDriftsEachVoicesPitchSlightly) {
    double spread[2] = {};
    for (int analog = 0; analog < 2; ++analog) {
        double low = 1e9;
        double high = 0.0;
        for (int take = 0; take < 4; ++take) {
            PalvioTG tg;
            programDefaults(tg, 0, 0, 1.0f);
            tg.SetProgParameter(17, 0.0f, false); // no detune between oscillators
            tg.SetProgParameter(kAnalogRow, float(analog), false);
            // Voices already started move the analog table on to the next offset.
            for (int earlier = 0; earlier < take; ++earlier)
                tg.NoteOn(30 + earlier, 1);
            const std::vector<float> x = render(tg, 69, 0.6);
            const double f = measuredFrequency(x, noteFrequency(69));
            low = std::min(low, f);
            high = std::max(high, f);
        }
        spread[analog] = cents(high, low);
    }
    EXPECT_LT(spread[0], 0.5);
    EXPECT_GT(spread[1], 2.0);
    EXPECT_LT(spread[1], 21.0) << "at most +-10 cents";
}

} // namespace
