// The tempo-synced delays: note lengths, ratios and caps, the ping-pong
// routings, the left/right offset and the damping coefficients.

#include "Fx32TestSignal.h"

#include "effects32/Q53710FxBpmSyncDelay.h"
#include "effects32/Q53710FxMemoryManager.h"
#include "effects32/Q53710FxStereoModDelay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace velmar::VstXEffect;

namespace {

// Frames (and channel: 0 left, 1 right) where the output departs from the input by more than threshold.
std::vector<std::pair<size_t, int>> echoes(const fx32test::Stereo& in, const fx32test::Stereo& out, int threshold) {
    // Walks the frames in order and tests left before right, so found[0] is the earliest echo and
    // a tie lists the left first. Frame 0 is left out because the callers put their impulse there.
    // The input is silent afterwards, so what departs from it is the delayed sound. The out buffer
    // must be at least as long as in.
    std::vector<std::pair<size_t, int>> found;
    for (size_t i = 1; i < in.size(); ++i) {
        if (std::abs(out.left[i] - in.left[i]) > threshold)
            found.emplace_back(i, 0);
        if (std::abs(out.right[i] - in.right[i]) > threshold)
            found.emplace_back(i, 1);
    }
    return found;
}

// Parameters set before this call are in force when it returns: the tests read the delays straight
// afterwards without running a frame. The memory manager belongs to the caller and has to stay
// alive while the effect runs.
template <class Fx> void prepare(Fx& fx, Q53710FxMemoryManager& memory, int32_t tempo) {
    memory.addMemoryUser(&fx);
    fx.SetTempo(tempo);
    fx.Reset();
}

} // namespace

// Both delays go through the same checks, since ids 1 to 4 carry the same settings in each.
TEST(Fx32SyncedDelays, NoteLengthsRatiosAndTheTwentyBpmCap) {
    for (int which = 0; which < 2; ++which) {
        std::unique_ptr<Q53710FxEffector> fx;
        if (which == 0)
            fx = std::make_unique<Q53710FxStereoModDelay>();
        else
            fx = std::make_unique<Q53710FxBpmSyncDelay>();
        SCOPED_TRACE(fx->getName());
        for (int32_t id = 1; id <= fx->getNumParameter(); ++id)
            fx->SetParameter(id, fx->getParameterDescription(id)->defaultValue);
        Q53710FxMemoryManager memory;
        memory.addMemoryUser(fx.get());
        fx->SetTempo(1200);
        fx->Reset();
        // The delay getters are not on the effector base, so the concrete type has to be found
        // first. Only two types are created above, which is what makes the static_cast valid once
        // the dynamic_cast has failed.
        const auto delays = [&]() -> std::pair<int32_t, int32_t> {
            if (auto* mod = dynamic_cast<Q53710FxStereoModDelay*>(fx.get()))
                return {mod->getLeftDelay(), mod->getRightDelay()};
            auto* synced = static_cast<Q53710FxBpmSyncDelay*>(fx.get());
            return {synced->getLeftDelay(), synced->getRightDelay()};
        };
        // Changes are taken on the next 64th frame of the running count.
        const auto settle = [&] {
            // A run of 64 frames crosses exactly one multiple of 64 wherever the running count
            // stands, so one call is enough to take a pending change.
            fx32test::Stereo s(64);
            fx32test::run(*fx, s);
        };
        // At 120 BPM a whole note lasts 88200 frames. The left 3/16 is 16537.5, cut to 16537, and
        // the right 1/8 is 11025. Reset has already applied them, so no settle is needed here.
        EXPECT_EQ(delays(), std::make_pair(16537, 11025));
        fx->SetParameter(4, 7);
        settle();
        // The ratio multiplies the note before the fraction is cut: 16537.5 * 4 = 66150, whereas
        // 16537 * 4 would give 66148.
        EXPECT_EQ(delays(), std::make_pair(66150, 44100));

        // The ratio goes back to 1 so that the next reading shows the limit on the note alone.
        fx->SetParameter(4, 0);
        fx->SetParameter(2, 127);
        // Tempo is in tenths of a BPM, so this is 20 BPM and 1200 above is 120 BPM.
        fx->SetTempo(200);
        settle();
        // A whole note at 20 BPM would need 529200 frames. The delay stops at 99225, the length of
        // a 3/16 note at that tempo.
        EXPECT_EQ(delays().first, 99225);
        EXPECT_EQ(fx->getValueExpression(2, 127), "1/1");
        fx->SetParameter(3, 50); // "1/8" at 20 BPM is 66,150; four times that falls back to the note
        fx->SetParameter(4, 7);
        settle();
        EXPECT_EQ(delays().second, 66150);
        fx->SetTempo(0); // clamped to 20 BPM
        settle();
        EXPECT_EQ(delays().second, 66150);

        EXPECT_EQ(fx->getValueExpression(1, 1), "Cross");
        // The ratio value is an index from -7 to 7, not a factor: -7 stands for 1/8, 0 for 1 and 7
        // for 4.
        EXPECT_EQ(fx->getValueExpression(4, -7), "0.125");
        EXPECT_EQ(fx->getValueExpression(4, 0), "1.000");
        EXPECT_EQ(fx->getValueExpression(4, 7), "4.000");
        EXPECT_EQ(fx->getValueExpression(2, 64), "3/16");
        EXPECT_EQ(fx->getValueExpression(20, 1), "");
        // Values beyond the range are clamped, and the return value is the one really stored.
        EXPECT_EQ(fx->SetParameter(4, 30), 7);
        EXPECT_STREQ(fx->getParameterDescription(fx->getNumParameter() + 1)->name, "INVALID");
    }
    EXPECT_EQ(Q53710FxBpmSyncDelay().getMemorySize(), 270336u);
    EXPECT_EQ(Q53710FxStereoModDelay().getMemorySize(), 262144u);
}

TEST(Fx32SyncedDelays, CrossRoutingPingPongsInOppositeOrders) {
    // Time Ratio -7 at 120 BPM: left 2067, right 1378 samples.
    fx32test::Stereo in(12000);
    // Only the left channel gets an impulse, so the side of the first echo shows which delay line
    // it went through first.
    in.left[0] = 20000;

    Q53710FxStereoModDelay mod;
    for (int32_t id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})
        mod.SetParameter(id, mod.getParameterDescription(id)->defaultValue);
    // These settings replace some of the defaults, so they have to follow the loop.
    mod.SetParameter(1, 1);
    mod.SetParameter(4, -7);
    mod.SetParameter(6, 0);
    mod.SetParameter(7, 127);
    mod.SetParameter(8, 127);
    Q53710FxMemoryManager modMemory;
    prepare(mod, modMemory, 1200);
    // Ratio 1/8 gives 16537.5 / 8 = 2067.19 and 11025 / 8 = 1378.13, both cut to whole frames.
    EXPECT_EQ(mod.getLeftDelay(), 2067);
    EXPECT_EQ(mod.getRightDelay(), 1378);
    fx32test::Stereo out = in;
    fx32test::run(mod, out);
    auto found = echoes(in, out, 500);
    // The assertion ends the test before the indexing below could read past a shorter list.
    ASSERT_GE(found.size(), 3u);
    // The right line comes first here: 1378 right, then 1378 + 2067 = 3445 left, then 4823 right.
    EXPECT_EQ(found[0], std::make_pair(size_t{1378}, 1));
    EXPECT_EQ(found[1], std::make_pair(size_t{1378 + 2067}, 0));
    EXPECT_EQ(found[2], std::make_pair(size_t{2 * 1378 + 2067}, 1));

    Q53710FxBpmSyncDelay synced;
    synced.SetParameter(1, 1);
    synced.SetParameter(4, -7);
    synced.SetParameter(5, 127);
    synced.SetParameter(6, 127);
    Q53710FxMemoryManager syncedMemory;
    prepare(synced, syncedMemory, 1200);
    // The run works in place, so the buffer still holds the other effect's output and has to be
    // refilled with the impulse.
    out = in;
    fx32test::run(synced, out);
    found = echoes(in, out, 500);
    ASSERT_GE(found.size(), 3u);
    // Each pass through the feedback adds one sample: the value feeds the next sample's write.
    EXPECT_EQ(found[0], std::make_pair(size_t{2067}, 0));
    // Here the left line comes first: 2067 left, 3446 right, 5514 left.
    EXPECT_EQ(found[1], std::make_pair(size_t{2067 + 1378 + 1}, 1));
    EXPECT_EQ(found[2], std::make_pair(size_t{2 * 2067 + 1378 + 2}, 0));
}

TEST(Fx32SyncedDelays, OffsetDampingAndAGlidingTempoChange) {
    Q53710FxBpmSyncDelay fx;
    // The coefficients are scaled so that 2^31 means 1.0, one more than an int32_t can hold, hence
    // the 64-bit type.
    EXPECT_EQ(fx.getHighDampCoefficient(), int64_t{1} << 31);
    fx.SetParameter(9, 20);
    fx.SetParameter(4, -7);
    fx.SetParameter(10, 2000);
    fx.SetParameter(11, 200);
    Q53710FxMemoryManager memory;
    prepare(fx, memory, 1200);
    // The offset is in milliseconds: 20 * 44.1 = 882 frames. A positive value delays the left side
    // and a negative one the right, while the other side stays at 0.
    EXPECT_EQ(fx.getLeftOffset(), 882);
    EXPECT_EQ(fx.getRightOffset(), 0);
    // At 2000 Hz the expected figure is 1 - exp(-0.285), about 0.248. The low coefficient is
    // stored negated, so it is divided by -2^31 to compare with about 0.972.
    EXPECT_NEAR(double(fx.getHighDampCoefficient()) / 2147483648.0, 1.0 - std::exp(-2 * M_PI * 2000 / 44100), 1e-6);
    EXPECT_NEAR(double(fx.getLowDampCoefficient()) / -2147483648.0, std::exp(-2 * M_PI * 200 / 44100), 1e-6);

    // LRDiff 20 delays the left input by 882 samples before the main line.
    fx.SetParameter(10, 20001);
    fx.SetParameter(11, 1);
    fx.SetParameter(5, 0);
    fx.SetParameter(6, 0);
    fx.Reset();
    fx32test::Stereo in(6000);
    in.left[0] = in.right[0] = 20000;
    fx32test::Stereo out = in;
    fx32test::run(fx, out);
    const auto found = echoes(in, out, 500);
    ASSERT_GE(found.size(), 2u);
    // The impulse is in both channels, but the right has no offset and sounds at 1378, while the
    // left follows at 2067 + 882 = 2949.
    EXPECT_EQ(found[0], std::make_pair(size_t{1378}, 1));
    EXPECT_EQ(found[1], std::make_pair(size_t{2067 + 882}, 0));
    fx.SetParameter(9, -20);
    // No Reset this time: the new offset has to be taken while running, within 64 frames.
    fx32test::Stereo tick(64);
    fx32test::run(fx, tick);
    EXPECT_EQ(fx.getLeftOffset(), 0);
    EXPECT_EQ(fx.getRightOffset(), 882);

    // A tempo change glides: a steady tone through the delay line bends, it does not jump.
    Q53710FxStereoModDelay mod;
    for (int32_t id = 1; id <= 10; ++id)
        mod.SetParameter(id, mod.getParameterDescription(id)->defaultValue);
    mod.SetParameter(6, 0);
    Q53710FxMemoryManager modMemory;
    prepare(mod, modMemory, 1200);
    // One second of tone fills the delay lines, 16537 and 11025 frames long, before the tempo
    // moves. It also holds 440 whole cycles, so a second tone from the same phase carries on
    // smoothly.
    fx32test::Stereo tone = fx32test::sine(44100, 440.0, 10000.0);
    fx32test::run(mod, tone, 1024);
    // At 130 BPM the left delay shrinks from 16537 to about 15265 frames, a shift of some 1270
    // that would be heard as a click if taken at once.
    mod.SetTempo(1300);
    fx32test::Stereo more = fx32test::sine(2048, 440.0, 10000.0);
    fx32test::run(mod, more, 1024);
    int largestStep = 0;
    // A 440 Hz tone of 10000 changes by at most 10000 * 2 * pi * 440 / 44100, about 627 per frame,
    // and an equally loud echo doubles that.
    for (size_t i = 1; i < more.size(); ++i)
        largestStep = std::max(largestStep, std::abs(more.left[i] - more.left[i - 1]));
    EXPECT_LT(largestStep, 2000); // a 440 Hz tone of 10000 plus its echo moves at most ~1250 per sample
}
