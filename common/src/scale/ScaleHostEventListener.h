#pragma once
// Turns the scale host's change reports into notifications of the default center, posted later on
// the main queue with no sender and no user information; observers read the new state from the host.

#include "scale/ScaleHostListener.h"

namespace scale {

inline constexpr char ScaleScaleChangedNotification[] = "ScaleScaleChangedNotification";
inline constexpr char ScaleKeyChangedNotification[] = "ScaleKeyChangedNotification";
inline constexpr char ScaleOctPositionChangedNotification[] = "ScaleOctPositionChangedNotification";
inline constexpr char ScaleOctRangeChangedNotification[] = "ScaleOctRangeChangedNotification";
inline constexpr char ScaleScaleStepChangedNotification[] = "ScaleScaleStepChangedNotification";
inline constexpr char ScaleChordModeChangedNotification[] = "ScaleChordModeChangedNotification";

// Safe to call from any thread: it only queues work on the main queue, in the order of the reports.
class ScaleHostEventListener final : public ScaleHostListener {
public:
    void OnScaleTypeChanged() override;
    void OnKeyTypeChanged() override;
    void OnOctavePositionChanged() override;
    void OnOctaveRangeChanged() override;
    void OnScaleStepsChanged() override;
    void OnChordModeChanged() override;
};

} // namespace scale
