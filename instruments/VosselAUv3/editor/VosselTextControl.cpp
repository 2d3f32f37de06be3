/*
 * Maps touches to steps and shows the result as text in a child label. Touch down starts both a
 * drag and the long-press recogniser; moves feed both, and a release ends both. Value changes
 * request a redraw, and drawRect fetches the text anew through updateLabel_, so the label also
 * follows changes made without a touch.
 */
#include "VosselTextControl.h"

VosselTextControl::VosselTextControl(const cg::Rect& frame) : VosselControl(frame) {
    textLabel_ = std::make_shared<VosselTextLabel>(bounds());
    addSubview(textLabel_);
    // The base is named because this class's own override sends the colour to the label instead.
    VosselControl::setBackgroundColor(ui::Color::clearColor());
    longPress_ = std::make_unique<ui::LongPressGestureRecognizer>([this] { longPressed(); });
}

void VosselTextControl::setBackgroundColor(std::optional<ui::Color> color) {
    bgColor_ = color.value_or(ui::Color::clearColor());
    updateLabel_();
}

void VosselTextControl::setTextEdgeInsets(const cg::EdgeInsets& insets) {
    textEdgeInsets_ = insets;
    setNeedsLayout();
}

void VosselTextControl::setSelected(bool selected) {
    VosselControl::setSelected(selected);
    updateLabel_();
}

void VosselTextControl::increment() {
    const int32_t next = float2Int(value_) + 1;
    changeValueAsInt(next >= retrieveStep() ? 0 : next);
}

void VosselTextControl::longPressed() {
    sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    // This also moves trackingIntValue_ to the default, so a drag still under way continues from
    // there and a release after the flick interval keeps it.
    changeValueAsFloat(defaultValue_);
}

void VosselTextControl::layoutSubviews() {
    VosselControl::layoutSubviews();
    textLabel_->setFrame(imageRectForInsets(bounds(), textEdgeInsets_));
}

void VosselTextControl::updateLabel_() {
    // Without a source the label's text stays as it is.
    if (textSource_)
        textLabel_->setText(textSource_(tag(), numberOfCharacters_));
    textLabel_->setBackgroundColor(isSelected() ? ui::Color::blueColor() : bgColor_);
}

void VosselTextControl::drawRect(cg::Context& context, const cg::Rect& rect) {
    updateLabel_();
    VosselControl::drawRect(context, rect);
}

void VosselTextControl::touchesBegan(const ui::TouchSet& touches, const ui::Event* event) {
    if (touches.empty())
        return;
    const cg::Point at = touches.front()->locationInView(this);
    beginDrag_(at, eventTime_(*touches.front(), event));
    longPress_->touchBegan(at);
    sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    // The tap is finished at touch down: with four steps, step 3 goes to 0. Clearing dragging_
    // leaves later moves and the release to the recogniser alone, so no touch up inside is sent.
    if (retrieveStep() <= 4) {
        increment();
        dragging_ = false;
    }
}

void VosselTextControl::touchesMoved(const ui::TouchSet& touches, const ui::Event* event) {
    if (touches.empty())
        return;
    const cg::Point at = touches.front()->locationInView(this);
    longPress_->touchMoved(at);
    if (!dragging_)
        return;
    const double t = eventTime_(*touches.front(), event);
    lastTrackingPoint_ = at;
    if (acceptMove_(at, t))
        linearTracking_(at, t);
    updateLabel_();
}

void VosselTextControl::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
    // Reset before the early return, because controls with few steps have dragging_ cleared but
    // the recogniser still started.
    longPress_->reset();
    if (!dragging_ || touches.empty())
        return;
    dragging_ = false;
    changeValueAsInt(deltaFlick_(touches.front()->locationInView(this), eventTime_(*touches.front(), event)));
    sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    updateLabel_();
}

void VosselTextControl::touchesCancelled(const ui::TouchSet&, const ui::Event*) {
    longPress_->reset();
    if (!dragging_)
        return;
    dragging_ = false;
    sendActionsForControlEvents(ui::ControlEvents::TouchCancel);
    updateLabel_();
}
