/*
 * Keeps a quantised value and shows it as a row of coloured blocks. Both setValue and the touch
 * handlers end in editByFloat_, which clamps, quantises and reports whether the step changed;
 * changeValue_ adds the ValueChanged event for edits by touch. A touch must begin inside the
 * bounds to set trackingFlag_, and the later handlers ignore touches without it. The time since
 * the touch began separates a drag, handled while moving, from a flick, handled at release.
 */
#include "FornelValueSlider.h"

#include <algorithm>
#include <cmath>

#include "plugin/CParameter.h"
#include "ui/Touch.h"

FornelValueSlider::FornelValueSlider(const cg::Rect& frame) : VIControl(frame) {
    setBackgroundColor(ui::Color::clearColor());
    minimum_ = 0.0f;
    maximum_ = 1.0f;
    value_ = 0.0f;
    // The blocks must exist before updateBlocks, which colours whatever valueBlocks_ holds.
    setupBlocks_();
    updateBlocks();
}

FornelValueSlider::~FornelValueSlider() {
    tearDownBlocks_();
}

ui::Color FornelValueSlider::blockOnColor() {
    return ui::Color::colorWithRed(248 / 255.0, 231 / 255.0, 28 / 255.0, 1);
}

ui::Color FornelValueSlider::blockOffColor() {
    return ui::Color::colorWithRed(66 / 255.0, 65 / 255.0, 65 / 255.0, 1);
}

void FornelValueSlider::setValue(float value) {
    if (editByFloat_(value))
        updateBlocks();
}

void FornelValueSlider::setBaseLine(uint64_t baseLine) {
    if (baseLine == baseLine_)
        return;
    baseLine_ = baseLine;
    updateBlocks();
    setNeedsLayout();
}

void FornelValueSlider::setupBlocks_() {
    for (int32_t i = 0; i < blockResolution_; ++i) {
        auto block = std::make_shared<ui::View>(cg::Rect{});
        addSubview(block);
        valueBlocks_.push_back(block);
    }
    layoutBlocks_();
}

void FornelValueSlider::tearDownBlocks_() {
    for (const auto& block : valueBlocks_)
        block->removeFromSuperview();
    valueBlocks_.clear();
}

void FornelValueSlider::layoutSubviews() {
    VIControl::layoutSubviews();
    layoutBlocks_();
}

void FornelValueSlider::layoutBlocks_() {
    const double n = double(valueBlocks_.size());
    if (n <= 0)
        return;
    const cg::Rect b = bounds();
    // Squares with gaps of 1 point fill the width exactly: 10 blocks in 109 points get a side of
    // 10 and left edges at 0, 11, ... 99. layoutDrawnPart repeats this formula, so change both
    // together.
    const double side = (b.width() - (n - 1)) / n;
    for (size_t i = 0; i < valueBlocks_.size(); ++i)
        valueBlocks_[i]->setFrame({double(i) * (side + 1), (b.height() - side) / 2, side, side});
}

cg::Rect FornelValueSlider::layoutDrawnPart() const {
    const double n = double(valueBlocks_.size());
    const cg::Rect b = bounds();
    if (n <= 0)
        return b;
    const double side = (b.width() - (n - 1)) / n;
    return {0, (b.height() - side) / 2, b.width(), side};
}

void FornelValueSlider::updateBlocks() {
    const int n = int(valueBlocks_.size());
    const int c = int(value_ * float(n));
    const int h = n / 2;
    for (int i = 0; i < n; ++i) {
        bool lit = false;
        if (baseLine_ == 0)
            lit = i < c;
        else if (baseLine_ == 1)
            lit = c < h ? (c <= i && i < h) : (c >= 1 && h <= i && i < c);
        else
            continue;
        valueBlocks_[size_t(i)]->setBackgroundColor(lit ? blockOnColor() : blockOffColor());
    }
}

bool FornelValueSlider::editByFloat_(float x) {
    // Clamped with the larger end winning, so an inverted range cannot trap the value.
    x = std::max(std::min(x, maximum_), minimum_);
    const int32_t step = CParameter::QuantizeToInt(x, resolution_, 0);
    const int32_t old = intValue_;
    // value_ is rewritten from the step, so it and intValue_ stay in agreement, and a move within
    // one step counts as no change.
    intValue_ = step;
    value_ = CParameter::RegulateFromInt(step, resolution_, 0);
    return step != old;
}

void FornelValueSlider::changeValue_(float x) {
    if (!editByFloat_(x))
        return;
    // Listeners already read the new value_ here, although the blocks are recoloured afterwards.
    sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    updateBlocks();
}

void FornelValueSlider::flickValue_(int64_t steps) {
    if (steps == 0)
        return;
    const int64_t step = CParameter::QuantizeToInt(value_, resolution_, 0) + steps;
    // The target step is clamped before it becomes a value, so a large flick past either
    // end lands on that end.
    const int64_t limited = std::clamp<int64_t>(step, 0, resolution_ - 1);
    const float x = CParameter::RegulateFromInt(int(limited), resolution_, 0);
    changeValue_(std::max(std::min(x, maximum_), minimum_));
}

void FornelValueSlider::touchesBegan(const ui::TouchSet& touches, const ui::Event* event) {
    if (touches.empty())
        return;
    const cg::Point at = touches.front()->locationInView(this);
    trackingFlag_ = bounds().contains(at);
    if (!trackingFlag_)
        return;
    initialPosition_ = at;
    initialTime_ = event ? event->timestamp() : touches.front()->timestamp();
    // Drags are measured from this value and position, not from the last move, so rounding to
    // steps does not build up.
    startValue_ = value_;
    sendActionsForControlEvents(ui::ControlEvents::TouchDown);
}

void FornelValueSlider::touchesMoved(const ui::TouchSet& touches, const ui::Event* event) {
    if (!trackingFlag_ || touches.empty())
        return;
    const double now = event ? event->timestamp() : touches.front()->timestamp();
    // Early movement is left alone so that touchesEnded can still take it as a flick.
    if (now - initialTime_ <= flickInterval_)
        return;
    const cg::Rect area = imageRectForInsets(bounds(), edgeInsets_);
    // An area without width would make the division below fail.
    if (area.maxX() == area.minX())
        return;
    const cg::Point at = touches.front()->locationInView(this);
    // Crossing the whole inset width covers the whole range: over 100 points and a range of 0 to
    // 1, moving 50 points right from 0.25 gives 0.75.
    changeValue_(float(startValue_ + (at.x - initialPosition_.x) * (maximum_ - minimum_) / area.width()));
}

void FornelValueSlider::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
    if (!trackingFlag_ || touches.empty())
        return;
    const cg::Point at = touches.front()->locationInView(this);
    const bool inside = bounds().contains(at);
    const double now = event ? event->timestamp() : touches.front()->timestamp();
    if (now - initialTime_ <= flickInterval_) {
        const double dx = at.x - initialPosition_.x;
        // Start minus end, so a positive dy means the touch moved towards smaller y, which raises
        // the value.
        const double dy = initialPosition_.y - at.y;
        // Squared lengths avoid a root. With the default of 10, a swipe of 6 by 8 points is
        // exactly 10 long and does not count.
        if (dx * dx + dy * dy > double(flickDelta_ * flickDelta_)) {
            int64_t k = 0;
            if (std::fabs(dx) > std::fabs(dy)) {
                k = dx > 0 ? 1 : -1;
            } else {
                const int64_t m = maximum_ - minimum_ >= 200.0f ? 10 : 1;
                k = dy > 0 ? m : -m;
            }
            flickValue_(k);
        }
    }
    // Sent after the flick's ValueChanged and before the flag is cleared, so isTracking() is still
    // true in the listeners.
    sendActionsForControlEvents(inside ? ui::ControlEvents::TouchUpInside
                                       : ui::ControlEvents::TouchUpOutside);
    trackingFlag_ = false;
}

// The value reached so far stays; startValue_ is not restored.
void FornelValueSlider::touchesCancelled(const ui::TouchSet&, const ui::Event*) {
    if (!trackingFlag_)
        return;
    sendActionsForControlEvents(ui::ControlEvents::TouchCancel);
    trackingFlag_ = false;
}
