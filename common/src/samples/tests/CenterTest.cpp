// The priority pool's order and names, and the sample centre's sharing and deferred free.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "SampleFixtures.h"
#include "TempDir.h"
#include "foundation/Clock.h"
#include "foundation/ThreadName.h"
#include "samples/CorvoPCMSampleCenter.h"
#include "samples/PriorityThreadPool.h"

namespace {

using namespace velmar::sorvik::plugin::corvo;
using velmar::ostin::core::SamplePool;

TEST(PriorityThreadPool, RunsTasksInPushOrderOnNamedWorkers) {
    SamplePool pool("PriorityThreadPool [unnamed]", 1);
    std::mutex gate;
    std::vector<std::string> order;
    std::string name;
    gate.lock();
    pool.push([&] {
        std::lock_guard hold(gate); // blocks the worker until the rest are queued
        order.push_back("A");
        name = fnd::threadName();
    });
    pool.push([&] { order.push_back("B"); });
    pool.push([&] { order.push_back("C"); });
    gate.unlock();
    pool.waitUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(pool.workerName(0), "PriorityThreadPool [unnamed] 0");
    EXPECT_EQ(name, pool.workerName(0).substr(0, 15)); // the system keeps 15 bytes

    SamplePool two("PriorityThreadPool [unnamed]", 2);
    EXPECT_EQ(two.workerName(1), "PriorityThreadPool [unnamed] 1");
    two.waitUntilIdle(); // an idle pool answers at once
}

TEST(CorvoPCMSampleCenter, SharesSamplesAndFreesThemFourSecondsAfterTheLastRelease) {
    TempDir folder;
    sample_fixtures::writeAudio(folder / "a.wav", 44100, 1, 1000);
    fnd::VirtualClock clock;
    CorvoPCMSampleCenter center(&clock);
    EXPECT_EQ(center.loadSampleAsync_("", 10.0f), nullptr);

    CorvoPCMSample* first = center.loadSampleAsync_(folder / "a.wav", 10.0f);
    CorvoPCMSample* second = center.loadSampleAsync_(folder / "a.wav", 10.0f);
    CorvoPCMSample* shorter = center.loadSampleAsync_(folder / "a.wav", 5.0f);
    ASSERT_EQ(first, second);
    EXPECT_NE(first, shorter);
    CorvoPCMSample::waitForPendingLoads();
    EXPECT_EQ(first->retainCount(), 2u);
    EXPECT_EQ(first->length(), 1000u);

    center.unloadSample_(folder / "a.wav", 10.0f);
    center.unloadSample_(folder / "a.wav", 10.0f);
    center.unloadSample_(folder / "missing.wav", 10.0f); // not cached: nothing queued
    clock.advance(3.0);
    // A release 3 s later pushes the one pending sweep back.
    center.unloadSample_(folder / "a.wav", 5.0f);
    clock.advance(3.5);
    center.poke();
    EXPECT_TRUE(center.sweepPending());
    // Requested again before the sweep: the same object, no new load.
    EXPECT_EQ(center.loadSampleAsync_(folder / "a.wav", 10.0f), first);
    clock.advance(1.0);
    center.poke();
    center.waitUntilIdle();
    EXPECT_FALSE(center.sweepPending());
    EXPECT_EQ(center.cachedSamples(), 1u); // the 5 s sample went, the held one stays
    EXPECT_EQ(first->retainCount(), 1u);

    center.unloadSample_(folder / "a.wav", 10.0f);
    clock.advance(4.0);
    center.poke();
    center.waitUntilIdle();
    EXPECT_EQ(center.cachedSamples(), 0u);
    EXPECT_EQ(center.workerName(), "PriorityThreadPool [unnamed] 0");
}

TEST(CorvoPCMSampleCenter, NeverFreesASampleWhileItLoads) {
    TempDir folder;
    sample_fixtures::writeAudio(folder / "b.wav", 44100, 2, 44100 * 3);
    fnd::VirtualClock clock;
    CorvoPCMSampleCenter center(&clock);
    CorvoPCMSample* sample = center.loadSampleAsync_(folder / "b.wav", 10.0f);
    center.unloadSample_(folder / "b.wav", 10.0f);
    // The sweep sees the pending load's own reference until the load has ended; a
    // sample freed under its load would be a use after free the sanitizer reports.
    EXPECT_FALSE(sample->loaded() && sample->retainCount() > 0);
    center.deleteUnusedSamples_();
    CorvoPCMSample::waitForPendingLoads();
    clock.advance(4.0);
    center.poke();
    center.waitUntilIdle();
    EXPECT_EQ(center.cachedSamples(), 0u);
}

} // namespace
