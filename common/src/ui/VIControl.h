// The base of the toolkit's value controls: a control that carries one float value
// and a range. Each subclass decides what the value means, how touches change it and
// how it is drawn.
#pragma once

#include "graphics/Geometry.h"
#include "ui/Control.h"

class VIControl : public ui::Control {
public:
    VIControl() = default;
    explicit VIControl(const cg::Rect& frame) : ui::Control(frame) {}

    virtual float value() const { return value_; }
    // Stores a changed number and asks for a redraw; sends no control event.
    virtual void setValue(float value);
    float minimum() const { return minimum_; }
    virtual void setMinimum(float minimum);
    float maximum() const { return maximum_; }
    virtual void setMaximum(float maximum);

protected:
    float value_ = 0.0f;
    float minimum_ = 0.0f;
    float maximum_ = 0.0f;
};

// The picture area of a control: its bounds less the insets.
inline cg::Rect imageRectForInsets(const cg::Rect& bounds, const cg::EdgeInsets& insets)
{
    return {bounds.origin.x + insets.left, bounds.origin.y + insets.top,
            bounds.size.width - insets.left - insets.right, bounds.size.height - insets.top - insets.bottom};
}
