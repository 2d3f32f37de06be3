/*
 * Checks when an effect's queued events fire and how the effects' shared memory is handed out. An
 * effect that writes a running count turns each reset into a visible restart at 0: makeList builds
 * the linked events, ProcessEvents queues them, run renders a block, and resetFrames finds the
 * restarts. The memory case registers users of different sizes and checks the addresses, order and
 * contents of the blocks they would get.
 */
#include "effects/CadrixFx.h"
#include "effects/CadrixFxMemoryManager.h"
#include "effects/CadrixFxMemoryUser.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace velmar::sorvik::plugin::cadrix::effects;
using velmar::pelk::SorvikDspEvent;

namespace {

// Writes the number of frames since its last reset into both channels, so the
// output shows at which frame each reset happened.
class CountingFx : public CadrixFx {
public:
    void Process(int16_t** io, uint32_t frames) noexcept override {
        for (uint32_t i = 0; i < frames; ++i) {
            // Events are decoded before the frame is written, so a reset at frame 10 gives 1009 at
            // frame 9 and 0 at frame 10.
            DecodeEvents(i);
            io[0][i] = io[1][i] = static_cast<int16_t>(count++);
        }
    }
    int32_t SetParameter(uint64_t, int32_t value) override { return value; }
    void Reset() noexcept override {
        count = 0;
        ++resets;
    }
    void UpdateTimeConstants(bool) noexcept override {}
    // DecodeEvents delivers a due event through here. Other kinds leave the count alone, so a
    // restart event doesn't show in the output.
    void Trigger(ETriggerType kind) noexcept override {
        if (kind == ETriggerType::kReset)
            Reset();
    }

    // Starts away from 0 so that a 0 in these short runs can come only from a reset.
    int32_t count = 1000;
    int resets = 0;
};

std::vector<SorvikDspEvent> makeList(const std::vector<std::pair<int32_t, int32_t>>& typeAndOffset) {
    std::vector<SorvikDspEvent> list(typeAndOffset.size());
    for (size_t i = 0; i < list.size(); ++i) {
        list[i].type = typeAndOffset[i].first;
        list[i].frameOffset = typeAndOffset[i].second;
        list[i].next = i + 1 < list.size() ? &list[i + 1] : nullptr;
    }
    // The next pointers refer to this vector's own elements. Returning it by move or elision keeps
    // their addresses, while a copy would leave the links pointing into the destroyed original.
    return list;
}

std::vector<int16_t> run(CountingFx& fx, uint32_t frames) {
    std::vector<int16_t> left(frames), right(frames);
    int16_t* io[2] = {left.data(), right.data()};
    fx.Process(io, frames);
    return left;
}

// Frames of the output at which the count restarts from 0.
std::vector<uint32_t> resetFrames(const std::vector<int16_t>& out) {
    // Two resets at one frame give a single entry here, which is why the cases also compare the
    // number of resets.
    std::vector<uint32_t> frames;
    for (uint32_t i = 0; i < out.size(); ++i)
        if (out[i] == 0)
            frames.push_back(i);
    return frames;
}

} // namespace

TEST(CadrixFxEvents, ResetEventsTakeEffectAtTheirFrame) {
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> events;
        std::vector<uint32_t> expectedResetFrames;
        int expectedResets;
    };
    const std::vector<Case> cases = {
        {"at frame 0", {{4, 0}}, {0}, 1},
        {"at frame 10", {{4, 10}}, {10}, 1},
        {"twice at one frame", {{4, 10}, {4, 10}}, {10}, 2},
        {"restart passes without action", {{5, 3}, {4, 20}}, {20}, 1},
        {"beyond the block", {{4, 5000}}, {}, 0},
        {"negative offset fires at once", {{4, -3}}, {0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CountingFx fx;
        auto list = makeList(c.events);
        fx.ProcessEvents(list.data());
        const auto out = run(fx, 64);
        EXPECT_EQ(resetFrames(out), c.expectedResetFrames);
        EXPECT_EQ(fx.resets, c.expectedResets);
        // With no reset expected, the whole block must keep counting from 1000.
        const uint32_t firstReset = c.expectedResetFrames.empty() ? 64 : c.expectedResetFrames[0];
        for (uint32_t i = 0; i < firstReset; ++i) {
            EXPECT_EQ(out[i], 1000 + static_cast<int>(i)) << "frame " << i << " keeps the old state";
        }
    }
}

TEST(CadrixFxEvents, UnreachedEventsAreDiscardedByTheNextList) {
    CountingFx fx;
    auto list = makeList({{4, 5000}, {4, 6000}});
    fx.ProcessEvents(list.data());
    run(fx, 64);
    EXPECT_TRUE(fx.HasPendingEvents());

    // A null list counts as a new, empty one and drops both events still waiting.
    fx.ProcessEvents(nullptr);
    EXPECT_FALSE(fx.HasPendingEvents());
    EXPECT_EQ(fx.PendingEventCount(), 0u);
    run(fx, 4096);
    EXPECT_EQ(fx.resets, 0);
}

TEST(CadrixFxEvents, EventBeyondTheBlockFiresInALaterBlockWithoutNewList) {
    CountingFx fx;
    auto list = makeList({{4, 40}});
    fx.ProcessEvents(list.data());
    EXPECT_TRUE(resetFrames(run(fx, 32)).empty());
    // Frame indexes restart with every block, so it fires at frame 40 of the next.
    EXPECT_EQ(resetFrames(run(fx, 64)), std::vector<uint32_t>{40});
}

TEST(CadrixFxEvents, AnOverlongListNeverOverwritesPendingEvents) {
    CountingFx fx;
    std::vector<std::pair<int32_t, int32_t>> events;
    for (int i = 0; i < 300; ++i)
        events.push_back({4, i});
    auto list = makeList(events);
    fx.ProcessEvents(list.data());
    EXPECT_EQ(fx.PendingEventCount(), CadrixFx::kMaxPendingEvents);
    // 300 frames reach every offset in the list, so each event that was kept fires once and the
    // number of resets equals the queue's capacity.
    run(fx, 300);
    EXPECT_EQ(fx.resets, 256);
    EXPECT_FALSE(fx.HasPendingEvents());
}

namespace {

class SizedUser : public CadrixFxMemoryUser {
public:
    explicit SizedUser(uint64_t words) : words_(words) {}
    uint64_t GetMemorySize() const override { return words_; }

private:
    uint64_t words_ = 0;
};

} // namespace

TEST(CadrixFxMemory, TwoBlocksOfTheLargestNeedHandedOutAlternately) {
    CadrixFxMemoryManager manager;
    // With no user registered there is no size to allocate, and the result is null.
    EXPECT_EQ(manager.allocMemoryBlock(), nullptr);

    CadrixFxMemoryManager fresh;
    std::array<SizedUser, 3> users = {SizedUser(1000), SizedUser(3000), SizedUser(2000)};
    for (auto& user : users) {
        fresh.addMemoryUser(&user);
        EXPECT_EQ(user.GetMemoryAssigner(), &fresh);
    }
    // The largest need sets the block size; the needs are not added up.
    EXPECT_EQ(fresh.GetBlockSize(), 3000u);

    // The upper half is handed out first, then the lower, and so on in turn.
    int16_t* second = fresh.allocMemoryBlock();
    int16_t* first = fresh.allocMemoryBlock();
    // The difference is counted in int16_t elements, so sizes are in 16-bit words and not in
    // bytes.
    EXPECT_EQ(second - first, 3000);
    EXPECT_EQ(fresh.allocMemoryBlock(), second);
    EXPECT_EQ(fresh.allocMemoryBlock(), first);
    // first is the lower half, so 6000 words from it cover both blocks of 3000.
    for (int i = 0; i < 6000; ++i)
        ASSERT_EQ(first[i], 0) << "word " << i;
}
