// The main-thread end of the engine-to-editor channel: owns the process's message
// queue, drains it thirty times a second from a main run-loop timer and posts one
// notification on the default centre for each message.
#pragma once

#include <memory>

#include "foundation/NotificationCenter.h"
#include "foundation/Timer.h"
#include "plugin/MessageQueue.h"

// Notification names that editors and the scale chooser refer to.
inline constexpr const char* SVEventPluginParameterUpdated = "SVEventPluginParameterUpdated";
inline constexpr const char* SVEventMacroParameterUpdated = "SVEventMacroParameterUpdated";
inline constexpr const char* SVEventMacroProgramChanged = "SVEventMacroProgramChanged";
inline constexpr const char* SVEventScaleChordModeChanged = "SVEventScaleChordModeChanged";

class SVEventNotifier {
public:
    // Created on first use (thread-safe) and kept until the process ends.
    static SVEventNotifier& sharedInstance();

    SVEventNotifier(const SVEventNotifier&) = delete;
    SVEventNotifier& operator=(const SVEventNotifier&) = delete;

    velmar::pelk::UIEventPublisher* getEventQueue() const { return notificator_; }

    void resumeTimer();
    void suspendTimer();
    bool isRunning() const { return eventTimer_ != nullptr; }
    void appWillTerminate(const fnd::Notification& notification);

    // Drains the message buffer, then the realtime buffer, posting every message.
    void timerFired(fnd::Timer& timer);
    void parseEventsFromAudio(const velmar::pelk::content* message);

    const std::shared_ptr<fnd::Timer>& eventTimer() const { return eventTimer_; }
    void setEventTimer(std::shared_ptr<fnd::Timer> timer) { eventTimer_ = std::move(timer); }
    velmar::pelk::MessageQueue* notificator() const { return notificator_; }
    void setNotificator(velmar::pelk::MessageQueue* queue) { notificator_ = queue; }

    // Tests: stop the timer, discard every waiting message and start a fresh timer on
    // the main run loop (after the test has reset the run loop and set its clock).
    void resetForTesting();

private:
    SVEventNotifier();

    std::shared_ptr<fnd::Timer> eventTimer_;
    velmar::pelk::MessageQueue* notificator_ = nullptr;
};
