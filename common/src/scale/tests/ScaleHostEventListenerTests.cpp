/*
 * Checks that what a ScaleHost reports to its ScaleHostEventListener comes out as notifications on
 * the main run loop, in order and not inside the call that caused them. The fixture gathers them
 * in received; the tests trigger reports, find nothing delivered yet, then drain the loop with
 * runUntilIdle and compare. Run loop and default center are shared by the tests, so the fixture
 * resets the loop and removes its observer around each one.
 */
#include "scale/ScaleHost.h"
#include "scale/ScaleHostEventListener.h"

#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

class ScaleHostEventListenerTest : public testing::Test {
protected:
    void SetUp() override {
        fnd::RunLoop::main().reset();
        fnd::RunLoop::main().setClock(std::make_shared<fnd::VirtualClock>());
        observer_ = fnd::NotificationCenter::defaultCenter().addObserver(
            "", nullptr, [this](const fnd::Notification& note) { received.push_back(note); });
    }

    void TearDown() override {
        // The callback captures this and the default center outlives the fixture, so the observer
        // has to go before the fixture is destroyed.
        fnd::NotificationCenter::defaultCenter().removeObserver(observer_);
        fnd::RunLoop::main().reset();
    }

    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const fnd::Notification& note : received)
            result.push_back(note.name);
        return result;
    }

    std::vector<fnd::Notification> received;

private:
    fnd::NotificationCenter::ObserverId observer_ = 0;
};

TEST_F(ScaleHostEventListenerTest, KernelSetUpPostsSixNotificationsInOrderOnTheNextTurn) {
    auto listener = std::make_shared<scale::ScaleHostEventListener>();
    // Constructing the host already reports the scale type, which is why the five setter calls
    // below lead to six notifications, the first two with the same name.
    scale::ScaleHost host(listener.get());
    host.SetScaleType(scale::ScaleTypeChromatic);
    host.SetKeyType(scale::KeyTypeC);
    host.SetOctavePosition(3);
    host.SetOctaveRange(2);
    host.SetScaleSteps(12);
    EXPECT_TRUE(received.empty());

    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(names(), (std::vector<std::string>{
                           "ScaleScaleChangedNotification", "ScaleScaleChangedNotification",
                           "ScaleKeyChangedNotification", "ScaleOctPositionChangedNotification",
                           "ScaleOctRangeChangedNotification", "ScaleScaleStepChangedNotification"}));
    // The notifications carry neither object nor user info, so an observer has to ask the host for
    // the new value.
    for (const fnd::Notification& note : received) {
        EXPECT_EQ(note.object, nullptr);
        EXPECT_TRUE(note.userInfo.isNull());
    }
}

TEST_F(ScaleHostEventListenerTest, ObserversReadTheNewStateFromTheHost) {
    scale::ScaleHostEventListener listener;
    scale::ScaleHost host(&listener);
    fnd::RunLoop::main().runUntilIdle();
    // Drops the report made by the constructor, leaving just those of the two key changes.
    received.clear();

    std::vector<uint32_t> keysSeen;
    const auto id = fnd::NotificationCenter::defaultCenter().addObserver(
        scale::ScaleKeyChangedNotification, nullptr,
        [&](const fnd::Notification&) { keysSeen.push_back(host.keyType); });
    host.SetKeyType(scale::KeyTypeG);
    host.SetKeyType(scale::KeyTypeG);
    EXPECT_TRUE(keysSeen.empty());
    fnd::RunLoop::main().runUntilIdle();
    fnd::NotificationCenter::defaultCenter().removeObserver(id);
    // Setting the same key twice still gives two notifications, neither merged nor dropped. The
    // host is read at delivery, after both calls, so both entries are G.
    EXPECT_EQ(keysSeen, (std::vector<uint32_t>{scale::KeyTypeG, scale::KeyTypeG}));
    EXPECT_EQ(names(),
              (std::vector<std::string>{"ScaleKeyChangedNotification", "ScaleKeyChangedNotification"}));
}

TEST_F(ScaleHostEventListenerTest, ReportsFromAnotherThreadArriveOnTheMainRunLoopInOrder) {
    scale::ScaleHostEventListener listener;
    std::thread worker([&] {
        listener.OnOctaveRangeChanged();
        listener.OnChordModeChanged();
        listener.OnScaleStepsChanged();
    });
    // Joining first makes sure all three reports were made, so an empty list proves they are
    // waiting and not that the worker has yet to run.
    worker.join();
    EXPECT_TRUE(received.empty());

    const auto mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> deliveredOn;
    const auto id = fnd::NotificationCenter::defaultCenter().addObserver(
        "", nullptr, [&](const fnd::Notification&) { deliveredOn.push_back(std::this_thread::get_id()); });
    fnd::RunLoop::main().runUntilIdle();
    fnd::NotificationCenter::defaultCenter().removeObserver(id);
    EXPECT_EQ(names(), (std::vector<std::string>{"ScaleOctRangeChangedNotification",
                                                 "ScaleChordModeChangedNotification",
                                                 "ScaleScaleStepChangedNotification"}));
    EXPECT_EQ(deliveredOn, (std::vector<std::thread::id>(3, mainThread)));
}

} // namespace
