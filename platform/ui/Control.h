// A view that turns touches into control events and sends them to its targets.
// The default tracking follows one touch from touch-down to lift-off: it highlights
// while the finger is inside, reports drags inside and outside, and ends with
// touch-up-inside, touch-up-outside or touch-cancel. Subclasses refine it through the
// begin/continue/end/cancelTracking hooks or replace the touch handlers outright.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/View.h"

namespace ui {

enum class ControlEvents : uint32_t {
    None = 0,
    TouchDown = 1u << 0,
    TouchDownRepeat = 1u << 1,
    TouchDragInside = 1u << 2,
    TouchDragOutside = 1u << 3,
    TouchDragEnter = 1u << 4,
    TouchDragExit = 1u << 5,
    TouchUpInside = 1u << 6,
    TouchUpOutside = 1u << 7,
    TouchCancel = 1u << 8,
    ValueChanged = 1u << 12,
    PrimaryActionTriggered = 1u << 13,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
    EditingDidEndOnExit = 1u << 19,
    AllTouchEvents = 0x00000FFFu,
    AllEditingEvents = 0x000F0000u,
    AllEvents = 0xFFFFFFFFu,
};
constexpr ControlEvents operator|(ControlEvents a, ControlEvents b)
{
    return static_cast<ControlEvents>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr ControlEvents operator&(ControlEvents a, ControlEvents b)
{
    return static_cast<ControlEvents>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool any(ControlEvents e) { return e != ControlEvents::None; }

enum class ControlState : uint32_t { Normal = 0, Highlighted = 1u << 0, Disabled = 1u << 1, Selected = 1u << 2 };
constexpr ControlState operator|(ControlState a, ControlState b)
{
    return static_cast<ControlState>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool contains(ControlState set, ControlState s)
{
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(s)) == static_cast<uint32_t>(s);
}

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;
    using TargetId = uint64_t;

    Control();
    explicit Control(const cg::Rect& frame);

    // Target-action: `action` runs for every event of `events`, in the order added.
    TargetId addTarget(Action action, ControlEvents events);
    // Stops `target` receiving `events` (all of them by default).
    void removeTarget(TargetId target, ControlEvents events = ControlEvents::AllEvents);
    void removeAllTargets();
    ControlEvents allControlEvents() const;
    virtual void sendActionsForControlEvents(ControlEvents events);
    // The event being sent while an action runs (None otherwise).
    ControlEvents currentEvent() const { return currentEvent_; }

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    virtual bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    ControlState state() const;
    virtual bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    ContentHorizontalAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment a);
    ContentVerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
    void setContentVerticalAlignment(ContentVerticalAlignment a);

    // Tracking hooks of the default touch handling.
    virtual bool beginTrackingWithTouch(const Touch& touch, const Event* event);
    virtual bool continueTrackingWithTouch(const Touch& touch, const Event* event);
    virtual void endTrackingWithTouch(const Touch* touch, const Event* event);
    virtual void cancelTrackingWithEvent(const Event* event);

    void touchesBegan(const TouchSet& touches, const Event* event) override;
    void touchesMoved(const TouchSet& touches, const Event* event) override;
    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void touchesCancelled(const TouchSet& touches, const Event* event) override;

    // A finger this far outside the bounds still counts as inside while tracking, so a
    // small control is not lost to a finger that drifts a little.
    static constexpr double kTrackingMargin = 70.0;

protected:
    bool isInsideForTracking_(cg::Point point) const;

private:
    struct Target {
        TargetId id = 0;
        Action action;
        ControlEvents events = ControlEvents::None;
    };

    std::vector<Target> targets_;
    TargetId nextTarget_ = 1;
    ControlEvents currentEvent_ = ControlEvents::None;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    ContentHorizontalAlignment horizontalAlignment_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment verticalAlignment_ = ContentVerticalAlignment::Center;
};

} // namespace ui
