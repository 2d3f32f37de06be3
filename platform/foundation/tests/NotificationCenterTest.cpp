/*
 * Exercises registration, filtering by name and sender, removal and posting, also from inside a
 * handler and from several threads. Handlers have run by the time post returns, so the tests read
 * their logs and counters straight after it. Each test has its own center, which keeps
 * registrations from reaching another test.
 */
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/NotificationCenter.h"

using fnd::Notification;
using fnd::NotificationCenter;

TEST(NotificationCenter, DeliversByNameAndSender) {
    NotificationCenter center;
    // Both hold 0 because only their addresses matter: senders are told apart by pointer.
    const int senderA = 0, senderB = 0;
    std::vector<std::string> log;
    // A null sender in a registration accepts posts from whatever sender.
    center.addObserver("Changed", nullptr, [&](const Notification& n) { log.push_back("any:" + n.name); });
    center.addObserver("Changed", &senderA, [&](const Notification&) { log.push_back("fromA"); });
    center.addObserver("", nullptr, [&](const Notification& n) { log.push_back("all:" + n.name); });
    center.addObserver("Other", nullptr, [&](const Notification& n) {
        log.push_back("other:" + n.userInfo["PluginID"].asString());
    });

    // senderB matches no sender filter, so this post logs two entries. The next one logs three,
    // with "fromA" in the middle because delivery follows registration order.
    center.post("Changed", &senderB);
    center.post("Changed", &senderA);
    center.post("Other", nullptr, fnd::Value::Dictionary{{"PluginID", 7}});
    EXPECT_EQ(log, (std::vector<std::string>{"any:Changed", "all:Changed", "any:Changed", "fromA",
                                             "all:Changed", "all:Other", "other:7"}));
}

TEST(NotificationCenter, ObserversMayRemoveThemselvesAndOthersDuringDelivery) {
    NotificationCenter center;
    int first = 0, second = 0, third = 0;
    // Declared ahead so that the handler can capture the ids by reference; both are filled in
    // before the first post reads them.
    NotificationCenter::ObserverId secondId = 0;
    NotificationCenter::ObserverId firstId = 0;
    firstId = center.addObserver("N", nullptr, [&](const Notification&) {
        ++first;
        center.removeObserver(firstId); // destroys this handler's registration while it runs
        center.removeObserver(secondId);
        center.addObserver("N", nullptr, [&](const Notification&) { ++third; });
    });
    secondId = center.addObserver("N", nullptr, [&](const Notification&) { ++second; });

    center.post("N");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0); // removed before its turn
    EXPECT_EQ(third, 0);  // added during delivery: not this time
    center.post("N");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(third, 1);
    // Both original observers are gone and the first handler ran once, so the registration left is
    // the one it made.
    EXPECT_EQ(center.observerCount(), 1u);
}

TEST(NotificationCenter, RemovesEverythingOfAnOwner) {
    NotificationCenter center;
    const int editor = 0;
    int calls = 0;
    // The last argument ties the registration to an owner by address, so one removeObserversOf
    // call takes it out under both names. The ownerless observer adds 10 instead of 1, so the
    // total tells which handlers ran.
    center.addObserver(
        "A", nullptr, [&](const Notification&) { ++calls; }, &editor);
    center.addObserver(
        "B", nullptr, [&](const Notification&) { ++calls; }, &editor);
    center.addObserver("A", nullptr, [&](const Notification&) { calls += 10; });
    center.removeObserversOf(&editor);
    center.post("A");
    center.post("B");
    EXPECT_EQ(calls, 10);
}

TEST(NotificationCenter, RegistrationAndPostingFromSeveralThreads) {
    NotificationCenter center;
    // Atomic because a post on one thread can call handlers registered by another, so increments
    // may coincide. That also explains why the total may exceed the 4 * 200 own deliveries.
    std::atomic<int> delivered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                const auto id =
                    center.addObserver("Tick", nullptr, [&](const Notification&) { ++delivered; });
                center.post("Tick");
                center.removeObserver(id);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_GE(delivered.load(), 800); // every post reaches at least its own observer
    EXPECT_EQ(center.observerCount(), 0u);
}
