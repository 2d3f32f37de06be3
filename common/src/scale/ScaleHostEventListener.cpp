/*
 * Turns each host callback into a notification posted later on the main queue. The notification
 * carries only a name, so an observer has to read the new value from the host, which may have
 * changed again by then.
 */
#include "scale/ScaleHostEventListener.h"

#include "foundation/DispatchQueue.h"
#include "foundation/NotificationCenter.h"

namespace scale {

namespace {

// Always asynchronous, so an observer never runs inside a setter of the host.
void postOnMainQueue(const char* name) {
    // The lambda copies the pointer, not the text, so name must stay valid until the block runs.
    fnd::DispatchQueue::main().async([name] { fnd::NotificationCenter::defaultCenter().post(name); });
}

} // namespace

void ScaleHostEventListener::OnScaleTypeChanged() {
    postOnMainQueue(ScaleScaleChangedNotification);
}

void ScaleHostEventListener::OnKeyTypeChanged() {
    postOnMainQueue(ScaleKeyChangedNotification);
}

void ScaleHostEventListener::OnOctavePositionChanged() {
    postOnMainQueue(ScaleOctPositionChangedNotification);
}

void ScaleHostEventListener::OnOctaveRangeChanged() {
    postOnMainQueue(ScaleOctRangeChangedNotification);
}

void ScaleHostEventListener::OnScaleStepsChanged() {
    postOnMainQueue(ScaleScaleStepChangedNotification);
}

void ScaleHostEventListener::OnChordModeChanged() {
    postOnMainQueue(ScaleChordModeChangedNotification);
}

} // namespace scale
