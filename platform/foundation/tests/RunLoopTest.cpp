#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/DispatchQueue.h"
#include "foundation/RunLoop.h"

using fnd::RunLoop;
using fnd::Timer;
using fnd::VirtualClock;

namespace {

class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop().reset();
        loop().setClock(clock);
    }
    void TearDown() override { loop().reset(); }
    static RunLoop& loop() { return RunLoop::main(); }

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>(100.0);
};

} // namespace

TEST_F(RunLoopTest, TimersFireInOrderAtTheirTimes) {
    std::vector<std::pair<std::string, double>> log;
    auto record = [&](const char* name) {
        return [&, name](Timer&) { log.emplace_back(name, clock->now()); };
    };
    loop().scheduleTimer(0.3, false, record("c"));
    loop().scheduleTimer(0.1, false, record("a"));
    loop().scheduleTimer(0.2, false, record("b1"));
    loop().scheduleTimer(0.2, false, record("b2")); // same time: scheduling order

    EXPECT_EQ(loop().runUntilIdle(), 0u); // nothing due yet
    EXPECT_EQ(loop().runFor(0.25), 3u);
    EXPECT_DOUBLE_EQ(clock->now(), 100.25);
    loop().runFor(1.0);
    const std::vector<std::pair<std::string, double>> expected{
        {"a", 100.1}, {"b1", 100.2}, {"b2", 100.2}, {"c", 100.3}};
    ASSERT_EQ(log.size(), expected.size());
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].first, expected[i].first);
        EXPECT_NEAR(log[i].second, expected[i].second, 1e-9);
    }
    EXPECT_FALSE(loop().hasPendingWork());
}

TEST_F(RunLoopTest, RepeatingTimerFiresEachIntervalUntilInvalidated) {
    int ticks = 0;
    const double interval = double(1.0f / 30.0f);
    auto timer = loop().scheduleTimer(interval, true, [&](Timer& t) {
        if (++ticks == 10)
            t.invalidate();
    });
    EXPECT_FLOAT_EQ(float(timer->interval()), 1.0f / 30.0f);
    loop().runFor(0.2);
    EXPECT_EQ(ticks, 5); // the sixth is due at 0.2000000106, just after the window
    loop().runFor(0.001);
    EXPECT_EQ(ticks, 6);
    loop().runFor(1.0);
    EXPECT_EQ(ticks, 10);
    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(loop().timerCount(), 0u);

    // Fire dates missed while nobody pumped are skipped, not replayed.
    int late = 0;
    loop().scheduleTimer(0.1, true, [&](Timer&) { ++late; });
    clock->advance(1.0);
    loop().runUntilIdle();
    EXPECT_EQ(late, 1);
    EXPECT_NEAR(loop().timeUntilNextTimer(), 0.1, 1e-9);
}

TEST_F(RunLoopTest, InvalidatedAndResetTimersNeverFire) {
    int fired = 0;
    auto timer = loop().scheduleTimer(0.1, true, [&](Timer&) { ++fired; });
    loop().addTimer(timer); // adding a scheduled timer again changes nothing
    EXPECT_EQ(loop().timerCount(), 1u);
    timer->invalidate();
    loop().runFor(1.0);
    EXPECT_EQ(fired, 0);

    auto dropped = loop().scheduleTimer(0.1, false, [&](Timer&) { ++fired; });
    loop().perform([&] { ++fired; });
    loop().reset();
    loop().setClock(clock);
    loop().runFor(1.0);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(dropped->isValid());
}

TEST_F(RunLoopTest, BlocksRunInOrderIncludingTheOnesTheyQueue) {
    std::string order;
    loop().perform([&] {
        order += "a";
        loop().perform([&] { order += "c"; });
    });
    loop().perform([&] { order += "b"; });
    EXPECT_EQ(loop().runUntilIdle(), 3u);
    EXPECT_EQ(order, "abc");
}

TEST_F(RunLoopTest, MainQueueRunsOnlyWhenThePumpRuns) {
    auto& main = fnd::DispatchQueue::main();
    std::string order;
    main.after(0.5, [&] { order += "late"; });
    main.after(0.1, [&] {
        order += "soon,";
        EXPECT_TRUE(fnd::DispatchQueue::main().isCurrent());
    });
    main.async([&] { order += "now,"; });
    EXPECT_EQ(order, ""); // asynchronous even on the main thread
    loop().runUntilIdle();
    EXPECT_EQ(order, "now,");
    loop().runFor(0.2);
    EXPECT_EQ(order, "now,soon,");
    loop().runFor(0.3);
    EXPECT_EQ(order, "now,soon,late");

    // Blocks queued from other threads keep each thread's order.
    std::vector<int> seen;
    std::vector<std::thread> producers;
    for (int p = 0; p < 3; ++p)
        producers.emplace_back([p, &main, &seen] {
            for (int i = 0; i < 50; ++i)
                main.async([p, i, &seen] { seen.push_back(p * 1000 + i); });
        });
    for (auto& producer : producers)
        producer.join();
    loop().runUntilIdle();
    ASSERT_EQ(seen.size(), 150u);
    std::vector<int> last(3, -1);
    for (const int value : seen) {
        EXPECT_GT(value % 1000, last[size_t(value / 1000)]);
        last[size_t(value / 1000)] = value % 1000;
    }
}

TEST_F(RunLoopTest, MainQueueSyncFromTheOwnerRunsAtOnceAndFromElsewhereWaitsForThePump) {
    int value = 0;
    fnd::DispatchQueue::main().sync([&] { value = 1; });
    EXPECT_EQ(value, 1);

    std::thread worker([&] { fnd::DispatchQueue::main().sync([&] { value = 2; }); });
    while (value != 2)
        loop().runFor(0.01); // pumps until the worker's block has run
    worker.join();
    EXPECT_EQ(value, 2);
}

TEST_F(RunLoopTest, ChangingTheClockKeepsRemainingTime) {
    int fired = 0;
    loop().scheduleTimer(1.0, false, [&](Timer&) { ++fired; });
    clock->advance(0.4);
    auto other = std::make_shared<VirtualClock>(5.0);
    loop().setClock(other);
    EXPECT_NEAR(loop().timeUntilNextTimer(), 0.6, 1e-9);
    loop().runFor(0.59);
    EXPECT_EQ(fired, 0);
    loop().runFor(0.02);
    EXPECT_EQ(fired, 1);
}

TEST_F(RunLoopTest, CancellingATargetsPerformsLeavesOthersToRun) {
    std::vector<std::string> ran;
    int a = 0, b = 0;
    loop().performAfter(0.1, [&] { ran.push_back("a1"); }, &a);
    loop().performAfter(0.2, [&] { ran.push_back("b"); }, &b);
    loop().performAfter(0.3, [&] { ran.push_back("a2"); }, &a);
    loop().performAfter(0.15, [&] { ran.push_back("plain"); });
    loop().runFor(0.12);
    loop().cancelPerforms(&a); // a1 has run; a2 is called off
    loop().runFor(1.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"a1", "plain", "b"}));
    // Cancelling again, or a target with nothing pending, is harmless; new performs still run.
    loop().cancelPerforms(&a);
    loop().cancelPerforms(&ran);
    loop().performAfter(0.0, [&] { ran.push_back("a3"); }, &a);
    loop().runFor(0.01);
    EXPECT_EQ(ran.back(), "a3");
    EXPECT_FALSE(loop().hasPendingWork());
}

namespace {

// Worker threads (those of the global queues, say) may still queue blocks on the main run
// loop while the process exits and destroys its static objects; the run loop outlives them.
// The threads are made in the child: a forked child has none of its parent's threads. The
// child starts afresh ("threadsafe"): forked from a process whose earlier tests left threads
// running, it could inherit a lock one of them held, and its threads would wait on it forever.
TEST(RunLoopAtExit, WorkersMayQueueBlocksWhileTheProcessExits) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static std::atomic<int> started = 0;
            for (int i = 0; i < 2; ++i)
                std::thread([] {
                    started.fetch_add(1);
                    while (true)
                        RunLoop::main().perform([] {});
                }).detach();
            while (started.load() < 2)
                std::this_thread::yield();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

} // namespace
