#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "TolvarAUv3/Tolvar.h"
#include "TolvarAUv3/TolvarParameterTable.h"
#include "TolvarAUv3/TolvarPlugin.h"
#include "TolvarAUv3/TolvarTables.h"
#include "padengine/PadGainTables.h"
#include "TolvarPlayer.h"

using velmar::sorvik::plugin::tolvar::TolvarPlugin;
using velmar::tarnvex::Tolvar;
using velmar::tarnvex::tolvarParameter;
namespace pad = velmar::tarnvex::pad;
namespace tables = velmar::tarnvex::tables;

namespace {

std::string shown(int parameter, float value) {
    return tolvarParameter(parameter).formatter(value, 0);
}
float parsed(int parameter, const std::string& text) {
    return tolvarParameter(parameter).parser(text);
}

} // namespace

TEST(TolvarTables, CurvesHaveTheirEnds) {
    EXPECT_FLOAT_EQ(tables::kAttackMs[0], 0.001f);
    EXPECT_FLOAT_EQ(tables::kReleaseMs[0], 0.5f);
    EXPECT_FLOAT_EQ(tables::kAttackMs[21], 100.0f);
    EXPECT_FLOAT_EQ(tables::kReleaseMs[127], 47000.0f);
    EXPECT_FLOAT_EQ(tables::kPan[0], 1.413f);
    EXPECT_FLOAT_EQ(tables::kPan[50], 1.0f);
    EXPECT_FLOAT_EQ(tables::kPan[99], 0.022f);
    EXPECT_EQ(velmar::sorvik::plugin::corvo::PadGainTables::kOutputLevel[101], 32767);
    EXPECT_EQ(velmar::sorvik::plugin::corvo::PadGainTables::kOutputLevel[127], 65378);
}

TEST(TolvarTables, OutputLevelIsUnityAt101AndAboutSixDecibelsAtTheTop) {
    EXPECT_FLOAT_EQ(TolvarPlugin::outputGain(101.0f / 127.0f), 1.0f);
    EXPECT_NEAR(20.0 * std::log10(TolvarPlugin::outputGain(1.0f)), 6.0, 0.05);
    EXPECT_EQ(TolvarPlugin::outputGain(0.0f), 0.0f);
    // Outside 0..1 the table's ends hold.
    EXPECT_EQ(TolvarPlugin::outputGain(3.0f), TolvarPlugin::outputGain(1.0f));
    EXPECT_EQ(TolvarPlugin::outputGain(-1.0f), 0.0f);
    EXPECT_EQ(TolvarPlugin::outputGain(NAN), 0.0f);
}

TEST(TolvarTables, RoutingSwitchesLofiAndEffect) {
    tolvar_tests::Player player;
    TolvarPlugin& plugin = player.plugin();
    struct Case {
        float value;
        bool lofi, effect;
        const char* name;
    };
    for (const Case c : {Case{1.0f, true, true, "Lofi + Effect"}, Case{0.0f, false, false, "Bypass"},
                         Case{1.0f / 3.0f, true, false, "Lofi"}, Case{2.0f / 3.0f, false, true, "Effect"}}) {
        plugin.setParameter(TolvarPlugin::kFxRouting, c.value);
        EXPECT_EQ(plugin.lofiOn(), c.lofi) << c.name;
        EXPECT_EQ(plugin.effectOn(), c.effect) << c.name;
        EXPECT_EQ(plugin.getParameterDisplay(TolvarPlugin::kFxRouting), c.name);
    }
    plugin.setParameter(TolvarPlugin::kLofiType, 1.0f);
    EXPECT_EQ(plugin.getParameterDisplay(TolvarPlugin::kLofiType), "Warm 2");
    EXPECT_FALSE(plugin.getParameterDisplay(TolvarPlugin::kEffectType).empty());
}

TEST(TolvarEngine, LevelPanAndEnvelopeCoefficients) {
    Tolvar engine(44100.0f, 30.0f);
    const auto level = [&](float v) {
        engine.setParameter(pad::kLevel, v);
        return engine.pad(0).levelGain();
    };
    EXPECT_EQ(level(0.0f), 0.0);
    EXPECT_NEAR(20.0 * std::log10(level(50.0f)), -10.0, 1e-9);
    EXPECT_NEAR(20.0 * std::log10(level(150.0f)), 0.0, 1e-9);
    EXPECT_NEAR(20.0 * std::log10(level(250.0f)), 10.0, 1e-9);
    EXPECT_NEAR(20.0 * std::log10(level(264.0f)), 24.0, 1e-9);
    EXPECT_NEAR(20.0 * std::log10(level(1000.0f)), 24.0, 1e-9); // clamped
    EXPECT_NEAR(20.0 * std::log10(level(10.0f)), -50.0, 1e-9);

    struct Pan {
        float value;
        double left, right;
    };
    for (const Pan c : {Pan{0, 1.0, 1.0}, Pan{-50, 1.413, 0.0}, Pan{50, 0.0, 1.413}, Pan{-80, 1.413, 0.0},
                        Pan{-25, 1.306, 0.541}}) {
        engine.setParameter(pad::kPan, c.value);
        EXPECT_NEAR(engine.pad(0).leftGain(), c.left, 1e-6) << c.value;
        EXPECT_NEAR(engine.pad(0).rightGain(), c.right, 1e-6) << c.value;
    }

    using Envelope = velmar::tarnvex::TolvarPart::Envelope;
    engine.setParameter(pad::kEgAttack, 1.0f);
    EXPECT_DOUBLE_EQ(engine.pad(0).envelope().rate[Envelope::Attack], 1000.0 / (47000.0 * 44100.0));
    engine.setParameter(pad::kEgRelease, 0.0f);
    EXPECT_DOUBLE_EQ(engine.pad(0).envelope().rate[Envelope::Release], 1000.0 / (0.5 * 44100.0));
    engine.setParameter(pad::kEgRelease, 21.0f / 127.0f);
    EXPECT_NEAR(engine.pad(0).envelope().rate[Envelope::Release], 1000.0 / (100.0 * 44100.0), 1e-12);
}

TEST(TolvarEngine, StretchRatioAndPitchFollowTempoBpmAndPitch) {
    Tolvar engine(44100.0f, 30.0f);
    engine.setParameter(pad::kBpm, 120.0f);
    engine.setParameter(pad::kBpmSync, 1.0f);
    engine.setTempo(120.0f);
    EXPECT_EQ(engine.pad(0).stretchRatio(), 1.0);
    engine.setTempo(60.0f);
    EXPECT_EQ(engine.pad(0).stretchRatio(), 2.0);
    // The last good tempo stays.
    for (const float bad : {0.0f, -5.0f, NAN, INFINITY}) {
        engine.setTempo(bad);
        EXPECT_EQ(engine.tempo(), 60.0f);
        EXPECT_EQ(engine.pad(0).stretchRatio(), 2.0);
    }
    engine.setParameter(pad::kBpmSync, 0.0f);
    EXPECT_EQ(engine.pad(0).stretchRatio(), 1.0);
    engine.setParameter(pad::kPitch, 12.0f);
    EXPECT_DOUBLE_EQ(engine.pad(0).pitchFactor(), 2.0);
    engine.setParameter(pad::kPitch, -40.0f);
    EXPECT_DOUBLE_EQ(engine.pad(0).pitchFactor(), 0.25);
    // A tiny tempo cannot push the stretcher's hops below one sample.
    engine.setParameter(pad::kBpmSync, 1.0f);
    engine.setParameter(pad::kBpm, 999.0f);
    engine.setTempo(1e-30f);
    EXPECT_LE(engine.pad(0).stretchRatio() * engine.pad(0).pitchFactor(), Tolvar::kMaximumStretch);
}

TEST(TolvarEngine, DcBlockerConstants) {
    // A first-order high-pass with its corner near 9 Hz and unity gain at high frequencies.
    EXPECT_FLOAT_EQ(Tolvar::kDcInputScale, 0.9993459f);
    EXPECT_FLOAT_EQ(Tolvar::kDcFeedback, 0.99869186f);
    const double corner = -std::log(double(Tolvar::kDcFeedback)) * 44100.0 / (2.0 * M_PI);
    EXPECT_NEAR(corner, 9.2, 0.2);
    EXPECT_NEAR(2.0 * Tolvar::kDcInputScale / (1.0 + Tolvar::kDcFeedback), 1.0, 1e-6);
}

TEST(TolvarParameterTable, RangesNamesAndIdentifiers) {
    uint32_t count = 0;
    const auto* table = Tolvar::parameterDescriptionAll(count);
    ASSERT_EQ(count, 108u);
    EXPECT_EQ(table[0].identifier, "Tolvar_Wave_1");
    EXPECT_EQ(table[107].identifier, "Tolvar_EffectOn_6");
    EXPECT_EQ(table[18 + pad::kEgRelease].displayName, "Tolvar EG Release");
    EXPECT_FLOAT_EQ(table[pad::kEgAttack].step, 0.007874016f);
    EXPECT_EQ(table[pad::kLevel].defaultValue, 150.0f);
    EXPECT_EQ(table[pad::kPan].minimum, -50.0f);
    EXPECT_EQ(table[pad::kBpm].maximum, 999.0f);
    EXPECT_EQ(table[pad::kWave].parser, nullptr);
    EXPECT_NE(table[pad::kPitch].parser, nullptr);
}

TEST(TolvarParameterTable, FormattersAndParsers) {
    struct Shown {
        int parameter;
        float value;
        const char* text;
    };
    for (const Shown c : {Shown{pad::kLevel, 150, "0.0dB"},
                          Shown{pad::kLevel, 0, "-Inf"},
                          Shown{pad::kLevel, 264, "24dB"},
                          Shown{pad::kLevel, 50, "-10dB"},
                          Shown{pad::kLevel, 30, "-30dB"},
                          Shown{pad::kLevel, 200, "5.0dB"},
                          Shown{pad::kPan, -12, "L12"},
                          Shown{pad::kPan, 0, "C0"},
                          Shown{pad::kPan, 7, "R7"},
                          Shown{pad::kEgAttack, 0, "0.001 ms"},
                          Shown{pad::kEgRelease, 0, "0.5 ms"},
                          Shown{pad::kEgRelease, 1, "47000 ms"},
                          Shown{pad::kStart, 0.5f, "50.00%"},
                          Shown{pad::kLoopOn, 2, "INVALID"},
                          Shown{pad::kLoopOn, 0.9f, "Off"},
                          Shown{pad::kDirection, 1, "Backward"},
                          Shown{pad::kEgMode, 0.6f, "Oneshot"},
                          Shown{pad::kBpm, 120, "120.00"},
                          Shown{pad::kPitch, -7.4f, "-7"},
                          Shown{pad::kWave, 12, "12"}})
        EXPECT_EQ(shown(c.parameter, c.value), c.text) << c.parameter << " " << c.value;

    struct Parsed {
        int parameter;
        const char* text;
        float value;
    };
    for (const Parsed c :
         {Parsed{pad::kLevel, "-10", 50}, Parsed{pad::kLevel, "0", 150}, Parsed{pad::kLevel, "-inf", 0},
          Parsed{pad::kLevel, "30", 264}, Parsed{pad::kLevel, "12dB", 252}, Parsed{pad::kLevel, "-30", 30},
          Parsed{pad::kPan, "r7", 7}, Parsed{pad::kPan, "L12", -12}, Parsed{pad::kPan, "C", 0},
          Parsed{pad::kPan, "", 0}, Parsed{pad::kPan, "-3", -3}, Parsed{pad::kStart, "25%", 0.25f},
          Parsed{pad::kFade, "none", 0}, Parsed{pad::kPitch, "12", 0.5f}})
        EXPECT_FLOAT_EQ(parsed(c.parameter, c.text), c.value) << c.parameter << " " << c.text;
}

TEST(TolvarPlugin, DescriptionsAreBoundedAndDisplaysUseTheTable) {
    tolvar_tests::Player player;
    TolvarPlugin& plugin = player.plugin();
    velmar::pelk::ParameterDescription d;
    ASSERT_TRUE(plugin.getParameterDescription(18 + pad::kEgRelease, &d));
    EXPECT_EQ(std::string(d.name, strnlen(d.name, sizeof d.name)), "Tolvar EG Releas");
    ASSERT_TRUE(plugin.getParameterDescription(pad::kLoopStart, &d));
    EXPECT_EQ(std::string(d.name, strnlen(d.name, sizeof d.name)), "Tolvar Loop Star");
    EXPECT_EQ(d.maximum, 1.0f);
    ASSERT_TRUE(plugin.getParameterDescription(TolvarPlugin::kFxRouting, &d));
    EXPECT_EQ(std::string(d.name, strnlen(d.name, sizeof d.name)), "FxRouting");
    EXPECT_EQ(d.steps, 4.0f);
    EXPECT_FALSE(plugin.getParameterDescription(114, &d));

    plugin.setParameter(pad::kLevel, 50.0f);
    EXPECT_EQ(plugin.getParameterDisplay(pad::kLevel), "-10dB");
    EXPECT_EQ(plugin.getParameterDisplay(TolvarPlugin::kOutputLevel), "0.0 dB");
    EXPECT_EQ(plugin.getIdParameter(1), 0u);
    EXPECT_EQ(plugin.getStatus(6), 0.0f);
    EXPECT_EQ(plugin.numParameters(), 114);
}
