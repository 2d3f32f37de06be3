/*
 * Puts a bounded queue through three situations: several producer threads against one consumer, a
 * single thread filling and draining it over several laps, and a look at the front entry before it
 * is removed. In the threaded test an entry carries enough derived data for the consumer to judge
 * it alone, with no shared record of what was sent. A full ring makes push return false and an
 * empty one makes pop return false; the threads answer both by yielding and trying again.
 */
#include "plugin/RequestRing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "plugin/MidiMessage.h"
#include "plugin/ParameterRequest.h"

using velmar::pelk::MidiMessage;
using velmar::pelk::ParameterRequest;
using velmar::pelk::RequestRing;

namespace {

// Every field is derived from (producer, sequence), so a torn or mixed-up entry shows.
ParameterRequest request(int producer, int sequence) {
    ParameterRequest r;
    r.kind = ParameterRequest::Kind::MacroParameter;
    r.change.index = producer;
    // A float holds integers exactly up to 2^24, so sequence numbers below 20000 come back
    // unchanged.
    r.change.value = float(sequence);
    // Producer 2 with sequence 5 gives 0x0000000200000005. The producer is widened before the
    // shift, because shifting a 32-bit int by 32 is undefined.
    r.change.idValue = uint64_t(producer) << 32 | uint32_t(sequence);
    r.change.hostTime = ~r.change.idValue;
    return r;
}

} // namespace

TEST(RequestRing, ConcurrentProducersDeliverEveryRequestIntactAndInOrder) {
    constexpr int kProducers = 6;
    constexpr int kPerProducer = 20000;
    RequestRing<ParameterRequest> ring(16); // small, so producers meet a full ring constantly

    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&ring, p] {
            for (int s = 0; s < kPerProducer; ++s)
                while (!ring.push(request(p, s)))
                    std::this_thread::yield();
        });
    }

    // next[p] is the sequence number due from producer p. Order is checked per producer only, as
    // the interleaving between threads is up to the scheduler.
    std::vector<int> next(kProducers, 0);
    int received = 0;
    int torn = 0;
    int outOfOrder = 0;
    ParameterRequest r;
    while (received < kProducers * kPerProducer) {
        if (!ring.pop(r)) {
            std::this_thread::yield();
            continue;
        }
        ++received;
        const int p = r.change.index;
        const int s = int(r.change.value);
        // The range test on p comes first because p indexes next further down.
        if (p < 0 || p >= kProducers || r.change.idValue != (uint64_t(p) << 32 | uint32_t(s)) ||
            r.change.hostTime != ~r.change.idValue || r.kind != ParameterRequest::Kind::MacroParameter) {
            ++torn;
            continue;
        }
        if (s != next[p])
            ++outOfOrder;
        // Continues from the entry just seen, so a single gap is counted once and not again for
        // each later entry.
        next[p] = s + 1;
    }
    for (auto& t : producers)
        t.join();

    EXPECT_EQ(torn, 0);
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_TRUE(ring.empty());
}

TEST(RequestRing, HoldsOneLessThanItsCapacityAndRecoversAfterDraining) {
    RequestRing<ParameterRequest> ring(512);
    for (int i = 0; i < 511; ++i)
        ASSERT_TRUE(ring.push(request(0, i))) << i;
    EXPECT_FALSE(ring.push(request(0, 511)));

    // Many laps around the ring keep first-in, first-out order.
    int expected = 0;
    ParameterRequest r;
    for (int lap = 0; lap < 5; ++lap) {
        // Lap 0 reads 0 to 510; expected is then 511, so the refill pushes 511 to 1021 for lap 1.
        for (int i = 0; i < 511; ++i) {
            ASSERT_TRUE(ring.pop(r));
            EXPECT_EQ(int(r.change.value), expected++);
        }
        EXPECT_TRUE(ring.empty());
        EXPECT_FALSE(ring.pop(r));
        for (int i = 0; i < 511; ++i)
            ASSERT_TRUE(ring.push(request(0, expected + i)));
    }
}

TEST(RequestRing, FrontLetsTheConsumerLookBeforeTaking) {
    RequestRing<MidiMessage> ring(8);
    EXPECT_EQ(ring.front(), nullptr);
    ring.popFront(); // harmless on an empty ring

    const uint8_t sysex[] = {0xF0, 0x42, 0x30, 0x00, 0x01, 0xF7};
    ASSERT_TRUE(ring.push(MidiMessage(sysex, 6, 77)));
    ASSERT_TRUE(ring.push(MidiMessage::programChange(1, 2, 300)));

    MidiMessage* first = ring.front();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getTime(), 77u);
    EXPECT_EQ(ring.front(), first); // looking does not take
    // The message is moved out before popFront, which gives up the slot that first points into.
    MidiMessage taken = std::move(*first);
    ring.popFront();
    ASSERT_EQ(taken.getSize(), 6);
    EXPECT_EQ(std::vector<uint8_t>(taken.getData(), taken.getData() + 6),
              std::vector<uint8_t>(sysex, sysex + 6));

    MidiMessage second;
    ASSERT_TRUE(ring.pop(second));
    EXPECT_TRUE(second.isProgramChange());
    EXPECT_EQ(second.getProgramChangeNumber(), 300);
    EXPECT_TRUE(ring.empty());
}
