/*
 * Exercises the pool that glides coefficients towards their targets one update at a time. A slot
 * is tied to an int32_t column when it is registered; setTarget moves it into the active region at
 * the front, update() steps the slots there and writes their columns, and a slot that arrives
 * leaves the region. Slots change position as this happens, so callers keep the slot number and
 * not the position.
 */
#include "plugin/synth/vstxsynth/Q53710DrumCoefInterpolator16Pool.h"

#include <gtest/gtest.h>

using velmar::sorvik::plugin::cadrix::Q53710DrumCoefInterpolator16Pool;

TEST(GlidePool, FastRetentionReachesItsTargetOnTheThirdUpdateAndLeavesTheActiveRegion) {
    Q53710DrumCoefInterpolator16Pool pool;
    int32_t column = 0;
    const int32_t slot = pool.registerChannel(&column, -256);
    pool.setTarget(slot, 32767);
    EXPECT_EQ(pool.activeCount(), 1);
    // Retention -256 keeps 256 / 32768 of the remaining distance, rounded down: 32767 leaves 255,
    // then 1, then 0, which gives these three values.
    const int32_t expected[] = {32512, 32766, 32767};
    for (int32_t value : expected) {
        pool.update();
        EXPECT_EQ(column, value);
    }
    EXPECT_EQ(pool.activeCount(), 0);
    // The column is changed behind the pool's back, so that a write from a resting slot would
    // show.
    column = 5;
    pool.update();
    EXPECT_EQ(column, 5) << "a slot at rest writes nothing";
}

TEST(GlidePool, StepsReachTheTargetExactlyForEveryRetention) {
    struct Case {
        int32_t retention, from, to;
    };
    // The cases rise, fall, cross zero and jump. Since the distance left is a whole number, the
    // glide has to end on the target itself and not stall one short of it.
    const Case cases[] = {{-32511, 0, 32762}, {-32703, 32767, 0}, {-32511, -16384, 32735}, {0, 100, -100}};
    for (const Case& c : cases) {
        Q53710DrumCoefInterpolator16Pool pool;
        int32_t column = c.from;
        const int32_t slot = pool.registerChannel(&column, c.retention);
        pool.setTarget(slot, c.to);
        int frames = 0;
        // The limit turns a glide that never arrives into a failure instead of an endless loop.
        while (pool.activeCount() > 0 && frames < 100000) {
            pool.update();
            ++frames;
        }
        EXPECT_EQ(column, c.to) << c.retention;
        EXPECT_LT(frames, 100000) << c.retention;
        if (c.retention == 0) {
            EXPECT_EQ(frames, 1);
        }
    }
}

TEST(GlidePool, OnlyMovingSlotsSitInTheActiveRegionAndIndexMapsFollowExchanges) {
    Q53710DrumCoefInterpolator16Pool pool;
    int32_t columns[6] = {0, 0, 0, 0, 0, 0};
    int32_t slots[6];
    for (int i = 0; i < 6; ++i)
        slots[i] = pool.registerChannel(&columns[i], i == 4 ? 0 : -32511);
    EXPECT_EQ(pool.allocatedCount(), 6);

    pool.setTarget(slots[5], 1000);
    EXPECT_EQ(pool.activeCount(), 1);
    EXPECT_EQ(pool.positionOf(slots[5]), 0) << "a slot starting to move goes to the active region's end";
    pool.setTarget(slots[5], 1000);
    EXPECT_EQ(pool.activeCount(), 1) << "the same target again changes nothing";
    pool.setTarget(slots[4], 77);
    pool.setTarget(slots[2], -500);
    EXPECT_EQ(pool.activeCount(), 3);

    // Slot 4 (retention 0) arrives at once and leaves; the others keep their own columns.
    pool.update();
    EXPECT_EQ(columns[4], 77);
    EXPECT_EQ(pool.activeCount(), 2);
    // Retention -32511 keeps about 99.2 percent of the distance per update, so 1000 shrinks below
    // 1 within about 880 updates.
    for (int f = 0; f < 3000; ++f)
        pool.update();
    EXPECT_EQ(columns[5], 1000);
    EXPECT_EQ(columns[2], -500);
    EXPECT_EQ(columns[0], 0);
    EXPECT_EQ(pool.activeCount(), 0);
    // Slot numbers must still lead to their own values after the position exchanges.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(pool.value(slots[i]), columns[i]);

    pool.setValue(slots[1], 1234);
    EXPECT_EQ(columns[1], 1234) << "a value set at once is written at once";
    EXPECT_EQ(pool.activeCount(), 0);
}

TEST(GlidePool, RegistrationReadsTheColumnAsA24BitNumber) {
    Q53710DrumCoefInterpolator16Pool pool;
    // Only the low 24 bits count: bit 24 is dropped, 0x800000 remains, and its sign bit makes it
    // -0x800000. The column itself is rewritten too.
    int32_t column = 0x01800000; // bit 23 set: negative as 24 bits
    const int32_t slot = pool.registerChannel(&column, -256);
    EXPECT_EQ(column, -0x800000);
    EXPECT_EQ(pool.value(slot), -0x800000);
}

TEST(GlidePoolDeathTest, TheRegistrationAfterTheLastSlotFailsItsCheck) {
    Q53710DrumCoefInterpolator16Pool pool;
    int32_t column = 0;
    for (int i = 0; i < Q53710DrumCoefInterpolator16Pool::NumLane; ++i)
        pool.registerChannel(&column, 0);
    // In a debug build the check must end the process with this message. With NDEBUG the statement
    // simply runs, and the extra registration has to return -1.
    EXPECT_DEBUG_DEATH(
        {
            const int32_t slot = pool.registerChannel(&column, 0);
            EXPECT_EQ(slot, -1);
        },
        "registerChannel.*allocedChannel_ < NumLane");
}
