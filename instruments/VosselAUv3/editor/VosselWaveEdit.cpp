/*
 * Turns a stroke into levels for a row of columns. calValue maps a point to a column and level,
 * and setSample writes it, marks the column and sends its event. touchesMoved joins each point to
 * the previous one kept in prevPt_, so fast strokes leave no gaps. The columns send value changed
 * themselves, so addTarget registers the action on each of them.
 */
#include "VosselWaveEdit.h"

#include <algorithm>
#include <cmath>

#include "plugin/CParameter.h"

VosselWaveEdit::VosselWaveEdit(const cg::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::blackColor());
    setClipsToBounds(true);
    layer()->setBorderColor({1, 1, 1, 1});
    layer()->setBorderWidth(2);
    for (auto& column : sampleEdit_) {
        column = std::make_shared<VosselSampleEdit>(cg::Rect{});
        addSubview(column);
    }
    layoutColumns_();
}

void VosselWaveEdit::setFrame(const cg::Rect& frame) {
    ui::View::setFrame(frame);
    layoutColumns_();
}

void VosselWaveEdit::layoutColumns_() {
    const cg::Rect b = bounds();
    const double w = b.size.width / double(kColumns);
    for (size_t i = 0; i < kColumns; ++i)
        if (sampleEdit_[i])
            sampleEdit_[i]->setFrame({double(i) * w, 0, w, b.size.height});
}

// Points outside the view are clamped, so a stroke may leave it and still draw. With columns 5
// wide, x = 12 falls in column 2. The top edge counts as 1 and the bottom as 0; a zero width gives
// column 0 and a zero height the top level.
std::pair<size_t, float> VosselWaveEdit::calValue(cg::Point point) const {
    const cg::Rect b = bounds();
    const double w = b.size.width / double(kColumns);
    const double c = w > 0 ? std::trunc(point.x / w) : 0.0;
    const auto column = size_t(std::clamp(c, 0.0, double(kColumns - 1)));
    const double y = b.size.height > 0 ? std::clamp(point.y / b.size.height, 0.0, 1.0) : 0.0;
    const int level = CParameter::QuantizeToInt(float(1.0 - y), 16, 0);
    return {column, CParameter::RegulateFromInt(level, 16, 0)};
}

void VosselWaveEdit::setSample(size_t column, float value, bool tracking) {
    if (column >= kColumns)
        return;
    auto& edit = *sampleEdit_[column];
    const float previous = edit.value();
    const float aligned = edit.alignFloatValue(value);
    // The tag is set before the event so that a handler can tell the columns apart. Setting it
    // each time follows later changes of this view's own tag.
    edit.setTag(tag() + int64_t(column));
    edit.setValue(aligned);
    edit.setTrackingFlag(tracking);
    if (aligned != previous)
        edit.sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
}

void VosselWaveEdit::setStep(size_t column, int32_t steps) {
    if (column < kColumns)
        sampleEdit_[column]->setStep(steps);
}

void VosselWaveEdit::addTarget(const ui::Control::Action& action, ui::ControlEvents events) {
    for (auto& column : sampleEdit_)
        column->addTarget(action, events);
}

void VosselWaveEdit::setNeedsDisplay() {
    ui::View::setNeedsDisplay();
    for (auto& column : sampleEdit_)
        if (column)
            column->setNeedsDisplay();
}

void VosselWaveEdit::clearTrackingFlag() {
    for (auto& column : sampleEdit_)
        column->setTrackingFlag(false);
}

void VosselWaveEdit::touchesBegan(const ui::TouchSet& touches, const ui::Event*) {
    // Cleared first, so a touch starting outside the bounds leaves later moves without effect.
    isTracking_ = false;
    if (touches.empty())
        return;
    const cg::Point at = touches.front()->locationInView(this);
    if (!bounds().contains(at))
        return;
    const auto [column, value] = calValue(at);
    setSample(column, value, true);
    prevPt_ = at;
    isTracking_ = true;
}

void VosselWaveEdit::touchesMoved(const ui::TouchSet& touches, const ui::Event*) {
    if (!isTracking_ || touches.empty())
        return;
    const cg::Point q = touches.front()->locationInView(this);
    const size_t c0 = calValue(prevPt_).first;
    const size_t c1 = calValue(q).first;
    if (c0 == c1) {
        setSample(c1, calValue(q).second, true);
    } else {
        // From the point of the lower column to that of the higher, one set per column.
        const cg::Point l = c0 < c1 ? prevPt_ : q;
        const cg::Point r = c0 < c1 ? q : prevPt_;
        const size_t low = std::min(c0, c1);
        const size_t span = std::max(c0, c1) - low;
        // The columns differ here, so span is at least 1 and can divide. From column 2 to 5, f is
        // 0, 1/3, 2/3 and 1, and y from 0 to 90 is read at 0, 30, 60 and 90. The column comes from
        // v, not p.x, so rounding cannot skip or repeat one.
        for (size_t v = 0; v <= span; ++v) {
            const double f = double(v) / double(span);
            const cg::Point p{l.x + (r.x - l.x) * f, l.y + (r.y - l.y) * f};
            setSample(low + v, calValue(p).second, true);
        }
    }
    prevPt_ = q;
}

void VosselWaveEdit::touchesEnded(const ui::TouchSet&, const ui::Event*) {
    // Columns touched by the stroke stay marked until it ends and lose the mark together; their
    // levels stay.
    clearTrackingFlag();
    isTracking_ = false;
}

void VosselWaveEdit::touchesCancelled(const ui::TouchSet&, const ui::Event*) {
    clearTrackingFlag();
    isTracking_ = false;
}
