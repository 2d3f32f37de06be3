/*
 * Checks serial and global queues from the caller's side: blocks record what happened in locals
 * captured by reference, and the test thread reads them once something has made the blocks finish.
 * That is a sync, the queue's destruction, or a promise that a block fulfils. Plain ints and
 * strings can therefore be shared without a lock, while counters that several threads may touch
 * are atomic. A new test needs the same kind of barrier before its expectations.
 */
#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/DispatchQueue.h"
#include "foundation/ThreadName.h"

using fnd::DispatchQueue;

TEST(SerialQueue, RunsBlocksOneAtATimeInFifoOrderFromSeveralProducers) {
    auto queue = DispatchQueue::makeSerial("test.serial");
    std::vector<int> seen; // touched only by the queue's thread
    std::atomic<int> running{0};
    bool overlapped = false;
    std::vector<std::thread> producers;
    for (int p = 0; p < 4; ++p)
        producers.emplace_back([&, p] {
            for (int i = 0; i < 100; ++i)
                queue->async([&, p, i] {
                    // fetch_add returns the count before this block entered, so anything but 0
                    // means another block is still between the two counter calls.
                    if (running.fetch_add(1) != 0)
                        overlapped = true;
                    // Producer 2's block 37 is stored as 2037; the checks below split it again
                    // into 2 and 37.
                    seen.push_back(p * 1000 + i);
                    running.fetch_sub(1);
                });
        });
    for (auto& producer : producers)
        producer.join();
    queue->sync([] {}); // everything queued before has run

    EXPECT_FALSE(overlapped);
    ASSERT_EQ(seen.size(), 400u);
    // Starts at -1 so that a producer's first number, 0, equals last + 1. Order is checked per
    // producer only, since the four interleave freely.
    std::vector<int> last(4, -1);
    for (const int value : seen) {
        EXPECT_EQ(value % 1000, last[size_t(value / 1000)] + 1);
        last[size_t(value / 1000)] = value % 1000;
    }
}

TEST(SerialQueue, SyncRunsOnTheQueueNestsAndPassesExceptionsBack) {
    auto queue = DispatchQueue::makeSerial("a.very.long.queue.label");
    std::string name;
    bool current = false;
    queue->sync([&] {
        name = fnd::threadName();
        queue->sync([&] { current = queue->isCurrent(); }); // nested: no deadlock
    });
    // The 23-character label comes back as its first 15 characters, the longest thread name Linux
    // keeps.
    EXPECT_EQ(name, "a.very.long.que");
    EXPECT_TRUE(current);
    EXPECT_FALSE(queue->isCurrent());
    EXPECT_THROW(queue->sync([] { throw std::runtime_error("boom"); }), std::runtime_error);

    // A block that throws under async does not stop the queue.
    queue->async([] { throw std::runtime_error("ignored"); });
    int after = 0;
    queue->sync([&] { after = 1; });
    EXPECT_EQ(after, 1);
}

TEST(SerialQueue, DestroyingTheQueueRunsWhatWasQueued) {
    std::atomic<int> ran{0};
    {
        auto queue = DispatchQueue::makeSerial("test.drain");
        for (int i = 0; i < 50; ++i)
            queue->async([&] { ++ran; });
    }
    EXPECT_EQ(ran.load(), 50);

    // The last reference may also be dropped by one of the queue's own blocks.
    std::promise<void> released;
    {
        auto queue = DispatchQueue::makeSerial("test.self");
        // The block owns a copy of the handle, and mutable lets it reset that copy on the queue's
        // own thread.
        queue->async([queue, &released]() mutable {
            queue.reset();
            released.set_value();
        });
    }
    released.get_future().wait();
}

TEST(SerialQueue, DelayedBlocksRunInDueOrder) {
    auto queue = DispatchQueue::makeSerial("test.after");
    std::promise<std::string> result;
    std::string order;
    queue->after(0.02, [&] {
        order += "b";
        result.set_value(order);
    });
    // Queued second but due first, so "ab" shows that due time decides, not call order.
    queue->after(0.0, [&] { order += "a"; });
    EXPECT_EQ(result.get_future().get(), "ab");
}

TEST(GlobalQueue, RunsEveryBlockOnWorkerThreads) {
    auto& global = DispatchQueue::global();
    std::atomic<int> ran{0};
    std::promise<void> done;
    const auto caller = std::this_thread::get_id();
    std::atomic<bool> onCaller{false};
    for (int i = 0; i < 64; ++i)
        global.async([&] {
            if (std::this_thread::get_id() == caller)
                onCaller = true;
            // Each value from 1 to 64 is seen by exactly one block, so set_value runs once; a
            // second call would throw.
            if (++ran == 64)
                done.set_value();
        });
    done.get_future().wait();
    EXPECT_FALSE(onCaller.load());
    bool current = false;
    global.sync([&] { current = global.isCurrent(); });
    EXPECT_TRUE(current);
}
