#pragma once
// Receiver of the scale host's change reports, called on the thread that made the change.

namespace scale {

class ScaleHostListener {
public:
    virtual ~ScaleHostListener();

    virtual void OnScaleTypeChanged() = 0;
    virtual void OnKeyTypeChanged() = 0;
    virtual void OnOctavePositionChanged() = 0;
    virtual void OnOctaveRangeChanged() = 0;
    virtual void OnScaleStepsChanged() = 0;
    virtual void OnChordModeChanged() = 0;
};

} // namespace scale
