// The lane steps the family's tone generators share, on a small voice store of their shape.

#include <gtest/gtest.h>

#include "synth/FamilyLaneControl.h"
#include "synth/FamilyNoteHandler.h"

namespace {

using namespace velmar::sorvik::plugin::synth;
namespace lc = lane_control;

constexpr int kLanes = 4;

struct Group {
    uint32_t activeMask = 0;
    int gate[kLanes] = {};
    int ampEgState[kLanes] = {};
    int filterEgState[kLanes] = {};
    float ampEgLevel[kLanes] = {};
    int pendingNote[kLanes] = {};
    int pendingVelocity[kLanes] = {};
    int pendingPanSlot[kLanes] = {};
    float pendingDetuneSlot[kLanes] = {};
    int pendingVcoMask[kLanes] = {};
    int pendingVcoNote[4][kLanes] = {};
    int vcoOn[4][kLanes] = {};
};

TEST(FamilyLaneControl, ANoteIsParkedOnlyOnAFadingLaneAndItsOscillatorsAddUp) {
    struct Case {
        int state;
        int start;
        int vcoMask;
        int parkedMask; // what an earlier park left
        bool parks;
        int mask; // pending mask after
    };
    const Case cases[] = {
        {kEgRelease, 1, 15, 0, true, 15},
        {kEgRelease, 1, 2, 5, true, 2},    // a first park replaces what a finished restart left
        {kEgRestart, 1, 2, 5, true, 7},    // a lane already restarting adds the oscillator
        {kEgRestart, 1, 15, 5, true, 15},  // the whole note replaces them
        {kEgFinished, 1, 15, 0, false, 0}, // a silent lane starts at once
        {kEgRelease, 0, 15, 0, false, 0},  // a re-pitch is never parked
        {kEgFastRelease, 1, 8, 0, true, 8},
    };
    for (const Case& c : cases) {
        Group g;
        g.ampEgState[2] = c.state;
        g.pendingVcoMask[2] = c.parkedMask;
        VOICE_DATA d;
        d.note = 64;
        d.velocity = 100;
        d.panSlot = 2;
        d.detuneSlot = 0.25f;
        EXPECT_EQ(lc::parkNote(g, 2, d, c.start, c.vcoMask), c.parks) << c.state << " " << c.start;
        if (!c.parks) {
            EXPECT_EQ(g.ampEgState[2], c.state);
            EXPECT_EQ(g.pendingNote[2], 0);
            continue;
        }
        EXPECT_EQ(g.ampEgState[2], kEgRestart);
        EXPECT_EQ(g.pendingVcoMask[2], c.mask) << c.state << " " << c.vcoMask;
        EXPECT_EQ(g.pendingNote[2], 64);
        EXPECT_EQ(g.pendingVelocity[2], 100);
        EXPECT_EQ(g.pendingPanSlot[2], 2);
        EXPECT_EQ(g.pendingDetuneSlot[2], 0.25f);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(g.pendingVcoNote[k][2], (c.vcoMask & (1 << k)) != 0 ? 64 : 0) << k;
        EXPECT_EQ(g.pendingNote[1], 0); // other lanes untouched
    }
}

TEST(FamilyLaneControl, ReleaseStagesHalveToTheirFloorThenEndOrRestart) {
    struct Case {
        int state;
        float level;
        bool halvesAtFloor;
        lc::AmpEgStep step;
        float after;
        int stateAfter;
    };
    constexpr float kFloor = 0.001f;
    const Case cases[] = {
        {kEgRelease, 0.02f, false, lc::AmpEgStep::kGoesOn, 0.01f, kEgRelease},
        {kEgRelease, kFloor, true, lc::AmpEgStep::kGoesOn, kFloor * 0.5f, kEgRelease},
        {kEgRelease, kFloor, false, lc::AmpEgStep::kEnds, kFloor, kEgRelease},
        {kEgRelease, 0.0009f, true, lc::AmpEgStep::kEnds, 0.0009f, kEgRelease},
        {kEgFastRelease, 0.5f, false, lc::AmpEgStep::kGoesOn, 0.0f, kEgFastRelease},
        {kEgFastRelease, 0.0f, false, lc::AmpEgStep::kEnds, 0.0f, kEgFastRelease},
        {kEgRestart, 0.5f, false, lc::AmpEgStep::kGoesOn, 0.0f, kEgRestart},
        {kEgRestart, 0.0f, false, lc::AmpEgStep::kRestarts, 0.0f, kEgFinished},
        {kEgDecay, 0.3f, false, lc::AmpEgStep::kGoesOn, 0.3f, kEgDecay},
    };
    for (const Case& c : cases) {
        Group g;
        g.ampEgState[1] = g.filterEgState[1] = c.state;
        g.ampEgLevel[1] = c.level;
        EXPECT_EQ(lc::releaseAmpEg(g, 1, 0.5f, kFloor, c.halvesAtFloor, 64, 44100.0f), c.step)
            << c.state << " " << c.level;
        EXPECT_EQ(g.ampEgLevel[1], c.after) << c.state << " " << c.level;
        EXPECT_EQ(g.ampEgState[1], c.stateAfter);
        EXPECT_EQ(g.filterEgState[1], c.stateAfter);
    }
    // Above 0.04 a release falls exponentially, never below 0.
    Group g;
    g.ampEgState[0] = kEgRelease;
    g.ampEgLevel[0] = 0.8f;
    EXPECT_EQ(lc::releaseAmpEg(g, 0, 0.5f, kFloor, false, 64, 44100.0f), lc::AmpEgStep::kGoesOn);
    EXPECT_GT(g.ampEgLevel[0], 0.0f);
    EXPECT_LT(g.ampEgLevel[0], 0.8f);
}

TEST(FamilyLaneControl, ReleaseAndCutTouchOnlyLanesThatSound) {
    Group g;
    g.activeMask = 0b0011;
    g.ampEgState[0] = kEgDecay;
    g.ampEgState[1] = kEgFinished;
    g.ampEgState[2] = kEgDecay; // not active
    g.gate[0] = g.gate[1] = g.gate[2] = 1;
    lc::cutLane(g, 0);
    lc::cutLane(g, 1);
    lc::cutLane(g, 2);
    EXPECT_EQ(g.ampEgState[0], kEgFastRelease);
    EXPECT_EQ(g.ampEgState[1], kEgFinished);
    EXPECT_EQ(g.ampEgState[2], kEgDecay);
    EXPECT_EQ(g.gate[0], 0);
    EXPECT_EQ(g.gate[2], 1);
    // A release needs no active bit, only a sounding envelope, and moves both envelopes.
    lc::releaseLane(g, 2);
    lc::releaseLane(g, 1);
    EXPECT_EQ(g.ampEgState[2], kEgRelease);
    EXPECT_EQ(g.filterEgState[2], kEgRelease);
    EXPECT_EQ(g.gate[2], 0);
    EXPECT_EQ(g.ampEgState[1], kEgFinished);
    // An ended lane loses its active bit and its oscillators.
    g.vcoOn[3][0] = -1;
    lc::endLane(g, 0);
    EXPECT_EQ(g.activeMask, 0b0010u);
    EXPECT_EQ(g.vcoOn[3][0], 0);
    EXPECT_EQ(g.ampEgState[0], kEgFinished);
}

TEST(FamilyLaneControl, VoiceMgSampleAndHoldTakesAValueOnlyAfterAWrap) {
    struct Case {
        bool clearWrapWhenShaped;
        bool flagAfterShaping;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        int wrapped = 1;
        uint16_t lfsr = 0x3F80; // its sample is 127
        float held = 0.0f;
        float u = 0.0f;
        float b = 0.0f;
        // A shaped waveform (triangle at its peak) first.
        lc::updateVoiceMg(0, 0.0f, wrapped, lfsr, held, u, b, c.clearWrapWhenShaped);
        EXPECT_EQ(b, 1.0f);
        EXPECT_EQ(u, 1.0f);
        EXPECT_EQ(wrapped != 0, c.flagAfterShaping);
        // Then sample and hold: a new value only while the wrap flag stands.
        lc::updateVoiceMg(4, 0.0f, wrapped, lfsr, held, u, b, c.clearWrapWhenShaped);
        const float expected = c.flagAfterShaping ? 127.0f / 128.0f : 0.0f;
        EXPECT_EQ(held, expected);
        EXPECT_EQ(b, expected);
        EXPECT_EQ(u, 0.5f + 0.5f * expected);
        EXPECT_EQ(wrapped, 0);
    }
}

} // namespace
