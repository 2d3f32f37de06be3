#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "PalvioRenderHelpers.h"

using namespace palvio_render;

namespace {

// Saw on VCO 1 into the open low-pass, sustain 0 after a short decay.
void decayingProgram(PalvioTG& tg) {
    programDefaults(tg, 1, 0, 0.8f);
    tg.SetProgParameter(107, 0.0f, false); // "VCA EG Mode" "EG"
    tg.SetProgParameter(32, 0.0f, false);  // attack
    tg.SetProgParameter(33, 0.2f, false);  // decay
    tg.SetProgParameter(34, 0.0f, false);  // sustain
}

std::vector<float> renderFrames(PalvioTG& tg, int frames) {
    std::vector<float> left(size_t(frames), 1.0f), right(size_t(frames), 1.0f);
    for (int at = 0; at < frames; at += 512) {
        float* outs[2] = {left.data() + at, right.data() + at};
        tg.ProcessReplacing(nullptr, outs, std::min(512, frames - at));
    }
    return left;
}

bool silent(const PalvioTG& tg, int voice) {
    return (tg.VoiceGroup(voice / 4).silentMask & (1u << (voice % 4))) != 0;
}

float peak(const std::vector<float>& x) {
    float p = 0.0f;
    for (float v : x)
        p = std::max(p, std::fabs(v));
    return p;
}

} // namespace

// A held note whose decay reached sustain 0 falls silent: it renders exact zeros and its
// lane stays active but skipped; releasing the key then ends the lane as before.
TEST(PalvioTGSilentVoice, DecayedHeldNoteFallsSilentUntilReleased) {
    PalvioTG tg;
    decayingProgram(tg);
    renderFrames(tg, 64);
    tg.NoteOn(60, 100);
    const std::vector<float> attack = renderFrames(tg, 4410);
    EXPECT_GT(peak(attack), 0.01f);
    renderFrames(tg, int(3 * kRate));
    ASSERT_TRUE(silent(tg, 0)) << "level " << tg.VoiceGroup(0).ampEgLevel[0];
    EXPECT_EQ(tg.VoiceGroup(0).ampEgState[0], PalvioTG::kEgDecay);
    const PalvioTG::VOICE_PARAM before = tg.VoiceGroup(0);
    const std::vector<float> held = renderFrames(tg, 4096);
    EXPECT_EQ(peak(held), 0.0f);
    EXPECT_EQ(tg.VoiceGroup(0).vcoPhase[0][0], before.vcoPhase[0][0]) << "the silent lane does no work";

    tg.NoteOff(60);
    renderFrames(tg, 512);
    EXPECT_FALSE(silent(tg, 0));
    EXPECT_EQ(tg.VoiceGroup(0).activeMask & 1u, 0u) << "the release ends the lane";
    EXPECT_EQ(tg.PlayingVoices().count(), 0);

    tg.NoteOn(64, 100);
    EXPECT_GT(peak(renderFrames(tg, 4410)), 0.01f) << "the voice plays its next note";
}

// Whatever could raise the level again keeps the lane working: a sustain above 0, the
// gate mode, a modulation slot on the sustain; raising the sustain wakes a silent lane.
TEST(PalvioTGSilentVoice, ALaneThatCouldRiseAgainNeverFallsSilent) {
    PalvioTG tg;
    decayingProgram(tg);
    renderFrames(tg, 64);
    tg.NoteOn(60, 100);
    renderFrames(tg, int(3 * kRate));
    ASSERT_TRUE(silent(tg, 0));

    tg.SetProgParameter(34, 0.5f, false);
    const std::vector<float> raised = renderFrames(tg, 4410);
    EXPECT_FALSE(silent(tg, 0));
    EXPECT_GT(peak(raised), 0.001f) << "the raised sustain sounds";

    PalvioTG gated;
    decayingProgram(gated);
    gated.SetProgParameter(107, 1.0f, false); // "VCA EG Mode" "GATE"
    renderFrames(gated, 64);
    gated.NoteOn(60, 100);
    renderFrames(gated, int(3 * kRate));
    EXPECT_FALSE(silent(gated, 0));
}

// A group whose voices all fell silent sleeps and its control counters stand still; when a
// new note in the group or a release wakes it, each voice's counter is where it would be
// had it moved every sample since its note-on: by the control step, less the sample rate
// whenever it passed it. So a voice's control updates keep their rhythm across the sleep.
TEST(PalvioTGSilentVoice, AVoiceKeepsItsControlRhythmThroughASleep) {
    constexpr int64_t kControlStep = 690;
    auto expected = [](int64_t samples) { return int((samples * kControlStep) % int64_t(kRate)); };
    PalvioTG tg;
    decayingProgram(tg);
    renderFrames(tg, 64);
    tg.NoteOn(60, 100);
    const int asleep = int(3 * kRate) + 123;
    renderFrames(tg, asleep);
    ASSERT_TRUE(silent(tg, 0));

    // A note joining the sleeping group wakes it.
    tg.NoteOn(64, 100);
    const auto& joined = tg.PlayingVoices().head()->next->data;
    ASSERT_EQ(joined.note, 64);
    ASSERT_EQ(joined.voice / 4, 0) << "the second note joins the first one's group";
    const int lane = joined.voice % 4;
    renderFrames(tg, 5);
    EXPECT_EQ(tg.VoiceGroup(0).controlCounter[0], expected(asleep + 5));
    EXPECT_EQ(tg.VoiceGroup(0).controlCounter[lane], expected(5));

    // Both fall silent; the release of the first one wakes the group again.
    const int again = int(3 * kRate) + 77;
    renderFrames(tg, again);
    ASSERT_TRUE(silent(tg, 0));
    ASSERT_TRUE(silent(tg, joined.voice));
    EXPECT_EQ(peak(renderFrames(tg, 100)), 0.0f);
    tg.NoteOff(60);
    renderFrames(tg, 3);
    EXPECT_FALSE(silent(tg, 0));
    EXPECT_EQ(tg.VoiceGroup(0).controlCounter[0], expected(asleep + 5 + again + 100 + 3));
    EXPECT_TRUE(silent(tg, joined.voice));
    EXPECT_EQ(tg.VoiceGroup(0).controlCounter[lane], expected(5 + again + 100 + 3));
}
