#include "plugin/MessageQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using velmar::ostin::core::boxed;
using velmar::ostin::core::Mailbox;
using velmar::pelk::content;
using velmar::pelk::MessageQueue;

namespace {

content message(int id, int value = 0) {
    return content{id, value, 0};
}

std::vector<int> popIds(Mailbox<content>& box) {
    std::vector<int> ids;
    content out;
    while (box.pop(out))
        ids.push_back(out.id);
    return ids;
}

} // namespace

TEST(Mailbox, KeepsEachProducersOrderAndLosesNothingUnderContention) {
    // A small pool makes producers recycle nodes constantly while the consumer reads.
    constexpr int kProducers = 8;
    constexpr int kPerProducer = 10000;
    Mailbox<content> box(4);
    std::atomic<int> refused{0};

    std::atomic<int> finished{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int seq = 0; seq < kPerProducer; ++seq) {
                while (!box.push(message(p, seq))) {
                    refused.fetch_add(1);
                    std::this_thread::yield();
                }
            }
            finished.fetch_add(1);
        });
    }

    // Read until every producer is done and the mailbox is empty.
    std::vector<int> next(kProducers, 0);
    int received = 0;
    bool inOrder = true;
    content out;
    for (;;) {
        const bool allFinished = finished.load() == kProducers;
        if (!box.pop(out)) {
            if (allFinished)
                break;
            std::this_thread::yield();
            continue;
        }
        if (out.id < 0 || out.id >= kProducers || out.first.get<int>() != next[out.id]) {
            inOrder = false;
            continue;
        }
        ++next[out.id];
        ++received;
    }
    for (auto& t : producers)
        t.join();

    EXPECT_TRUE(inOrder);
    EXPECT_EQ(received, kProducers * kPerProducer);
    EXPECT_FALSE(box.pop(out));
    EXPECT_EQ(box.dropped(), static_cast<std::uint64_t>(refused.load()));
    EXPECT_EQ(box.freeNodes(), box.capacity());
}

TEST(Mailbox, RefusesAndCountsWhenFullAndRecyclesAfterDraining) {
    Mailbox<content> box(8);
    content out;
    EXPECT_FALSE(box.pop(out));
    EXPECT_EQ(box.freeNodes(), 8u);

    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(box.push(message(i)));
    EXPECT_FALSE(box.push(message(99)));
    EXPECT_EQ(box.dropped(), 1u);

    EXPECT_EQ(popIds(box), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(box.freeNodes(), 8u);

    // A range that does not fit is refused whole and gives its nodes back.
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(box.push(message(i)));
    std::vector<content> range{message(10), message(11), message(12)};
    EXPECT_FALSE(box.push(std::span<content>(range)));
    EXPECT_EQ(box.dropped(), 4u);
    EXPECT_EQ(box.freeNodes(), 2u);
    EXPECT_EQ(popIds(box).size(), 6u);

    std::vector<content> fits{message(20), message(21), message(22)};
    EXPECT_TRUE(box.push(std::span<content>(fits)));
    EXPECT_EQ(popIds(box), (std::vector<int>{20, 21, 22}));
}

TEST(Mailbox, MessagesPushedDuringABatchFollowIt) {
    Mailbox<content> box(16);
    box.push(message(1));
    box.push(message(2));
    content out;
    ASSERT_TRUE(box.pop(out));
    EXPECT_EQ(out.id, 1);
    box.push(message(3));
    EXPECT_EQ(popIds(box), (std::vector<int>{2, 3}));
}

TEST(Mailbox, CarriesEmptyAndHeapValuesThrough) {
    Mailbox<content> box(4);
    box.push(content{5, std::string("a key long enough to be stored on the heap"), boxed()});
    content out;
    ASSERT_TRUE(box.pop(out));
    EXPECT_EQ(out.first.get<std::string>(), "a key long enough to be stored on the heap");
    EXPECT_TRUE(out.second.empty());
}

TEST(MessageQueue, RenderEventsGoToTheRealtimeBufferOthersToTheMessageBuffer) {
    MessageQueue queue;
    popIds(MessageQueue::pullMessages());
    popIds(MessageQueue::pullRealtimeMessages());

    queue.midiNoteOnProceeded(3, 60 * 256 + 100);
    queue.trackAdded("track-1");

    content out;
    ASSERT_TRUE(MessageQueue::pullRealtimeMessages().pop(out));
    EXPECT_EQ(out.id, 0x40000);
    EXPECT_EQ(out.first.get<int>(), 3);
    EXPECT_EQ(out.second.get<int>(), 60 * 256 + 100);
    EXPECT_FALSE(MessageQueue::pullRealtimeMessages().pop(out));

    ASSERT_TRUE(MessageQueue::pullMessages().pop(out));
    EXPECT_EQ(out.id, 0x1);
    EXPECT_EQ(out.first.get<std::string>(), "track-1");
    EXPECT_EQ(out.second.get<int>(), 0);
    EXPECT_EQ(MessageQueue::pullMessages().capacity(), MessageQueue::kMessageCapacity);
    EXPECT_EQ(MessageQueue::pullRealtimeMessages().capacity(), MessageQueue::kRealtimeCapacity);
}
