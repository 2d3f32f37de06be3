/*
 * Lays out, shows and hides one value bubble. A new value stores its texts, places the bubble and
 * restarts two timers on the main run loop: a one-shot one that fades the bubble out after the
 * hold time, and a repeating one that places it again so that it follows the finger. hiddenFlag_
 * links these paths: it decides whether a fade is played and whether the repeating timer does any
 * layout. The view must be owned by a shared_ptr, because the timer callbacks reach it through
 * weak_from_this.
 */
#include "ui/TooltipSubView.h"

#include <algorithm>

#include "foundation/RunLoop.h"
#include "graphics/Animation.h"
#include "ui/SVKnobBase.h"
#include "ui/SVOptSliderButton.h"
#include "ui/SVRotaryKnob.h"
#include "ui/SVTrackingView.h"

namespace {

std::shared_ptr<ui::Label> makeLabel() {
    auto label = std::make_shared<ui::Label>(cg::Rect());
    label->setUserInteractionEnabled(false);
    label->setBackgroundColor(ui::Color::clearColor());
    return label;
}

ca::Animation fadeRecord(const char* keyPath, double from, double to, double duration,
                         ca::TimingFunction timing) {
    ca::Animation animation;
    animation.keyPath = keyPath;
    animation.fromValue = from;
    animation.toValue = to;
    animation.duration = duration;
    animation.timingFunction = timing;
    return animation;
}

} // namespace

TooltipSubView::TooltipSubView(const cg::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clearColor());
    setOpaque(false);
    setUserInteractionEnabled(false);

    // Both text labels sit inside this one, so its layer's opacity and scale act on the whole
    // bubble.
    backgroundView_ = makeLabel();
    backgroundView_->layer()->setCornerRadius(8);
    backgroundView_->layer()->setBorderWidth(2);
    backgroundView_->layer()->setOpacity(0);

    descLabel_ = makeLabel();
    descLabel_->setTextAlignment(ui::TextAlignment::Center);
    valueLabel_ = makeLabel();
    valueLabel_->setTextAlignment(ui::TextAlignment::Center);

    backgroundView_->addSubview(descLabel_);
    backgroundView_->addSubview(valueLabel_);
    addSubview(backgroundView_);
}

TooltipSubView::~TooltipSubView() {
    // Stops the repeating timer, which would otherwise go on ticking in the run loop after the
    // view is gone.
    invalidateTimer();
    descLabel_->removeFromSuperview();
    valueLabel_->removeFromSuperview();
    backgroundView_->removeFromSuperview();
}

void TooltipSubView::setValueDisplay(const std::string& value, const std::string& description,
                                     const std::shared_ptr<ui::View>& sender) {
    sender_ = sender;
    // Stored even when the value is empty, because a running repeating timer still lays the bubble
    // out from these texts.
    valueStr_ = value;
    descStr_ = description;
    if (value.empty()) {
        backgroundView_->layer()->setOpacity(0);
        return;
    }
    descLabel_->setText(description);
    descLabel_->setHidden(description.empty());
    valueLabel_->setText(value);
    // Placed before it is presented, so the fade-in starts at the right spot.
    updateLabelFrame();
    presentTooltip();
    // presentTooltip only adds animations; this sets the opacity that lasts after them.
    backgroundView_->layer()->setOpacity(1);
}

void TooltipSubView::presentTooltip() {
    const bool wasHidden = hiddenFlag_;
    hiddenFlag_ = false;

    // Each value restarts the hold: with 0.5 s, values at 0 s and 0.3 s make the bubble fade at
    // 0.8 s, not 0.5 s.
    invalidateTimer();
    auto& loop = fnd::RunLoop::main();
    // A weak pointer keeps the timers from extending the view's life; a callback that finds it
    // gone does nothing.
    std::weak_ptr<ui::View> weak = weak_from_this();
    timer1_ = loop.scheduleTimer(holdTime_, false, [weak](fnd::Timer&) {
        if (auto self = weak.lock())
            static_cast<TooltipSubView&>(*self).hideTooltipWithAnimation();
    });
    timer2_ = loop.scheduleTimer(kTrackingInterval, true, [weak](fnd::Timer&) {
        if (auto self = weak.lock())
            static_cast<TooltipSubView&>(*self).watchTracking();
    });

    // Only a hidden bubble fades in; otherwise each value during a drag would replay the effect.
    if (wasHidden) {
        auto& layer = *backgroundView_->layer();
        layer.addAnimation(fadeRecord("opacity", 0.0, 1.0, 0.15, ca::TimingFunction::EaseOut), "fadeIn");
        layer.addAnimation(fadeRecord("transform.scale", 0.5, 1.0, 0.15, ca::TimingFunction::EaseOut),
                           "fadeIn.transform.scale");
    }
}

void TooltipSubView::hideTooltipWithAnimation() {
    const bool wasVisible = !hiddenFlag_;
    hiddenFlag_ = true;
    auto& layer = *backgroundView_->layer();
    // A bubble already hidden does not play the fade-out again.
    if (wasVisible) {
        layer.addAnimation(fadeRecord("opacity", 1.0, 0.0, 0.125, ca::TimingFunction::Default), "fadeOut");
        layer.addAnimation(fadeRecord("transform.scale", 1.0, 0.8, 0.125, ca::TimingFunction::Default),
                           "fadeOut.transform.scale");
    }
    layer.setOpacity(0);
}

void TooltipSubView::hideForce() {
    invalidateTimer();
    hiddenFlag_ = true;
    backgroundView_->layer()->setOpacity(0);
    // The empty frame makes the next updateLabelFrame place the bubble directly instead of sliding
    // it from its old position.
    backgroundView_->setFrame(cg::Rect());
}

void TooltipSubView::watchTracking() {
    // The repeating timer keeps ticking after a fade-out, so the flag skips layout while the
    // bubble is hidden.
    if (!hiddenFlag_)
        updateLabelFrame();
}

// A null sender fails every cast and, like other kinds of control, yields no point, which leaves
// the bubble above the control.
std::optional<cg::Point> TooltipSubView::lastTrackingPointOf_(const ui::View* sender) {
    if (auto* knob = dynamic_cast<const SVKnobBase*>(sender))
        return knob->lastTrackingPoint();
    if (auto* slider = dynamic_cast<const SVOptSliderButton*>(sender))
        return slider->lastTrackingPoint();
    if (auto* rotary = dynamic_cast<const SVRotaryKnob*>(sender))
        return rotary->lastTrackingPoint();
    if (auto* tracking = dynamic_cast<const SVTrackingView*>(sender))
        return tracking->lastTrackingPoint();
    return std::nullopt;
}

void TooltipSubView::updateLabelFrame() {
    const cg::EdgeInsets& in = textEdgeInsets_;
    const cg::Size caption = descLabel_->font().sizeOfString(descStr_);
    const cg::Size value = valueLabel_->font().sizeOfString(valueStr_);

    const double valueHeight = value.height + textHeightMargin_;
    const double textHeight = caption.height + valueHeight;
    // The width is at least 1.6 times the text height, so short values do not give a narrow
    // bubble. A 60 x 14 caption over a 30 x 16 value, with no margin or insets, gives text 60 x 30
    // and a bubble 76 x 38.
    const double textWidth = std::max({caption.width, value.width, 1.6 * textHeight});

    descLabel_->setFrame(cg::Rect(in.left + 8, in.top + 4, textWidth, caption.height).integral());
    valueLabel_->setFrame(
        cg::Rect(in.left + 8, in.top + 4 + caption.height, textWidth, valueHeight).integral());

    const double width = textWidth + 16 + in.left + in.right;
    const double height = textHeight + 8 + in.top + in.bottom;

    // Above the control, unless the finger has moved above it: then below, out of its way.
    const cg::Rect a = bounds();
    const double below = a.maxY() + 8;
    // In this view's coordinates, so the bubble lies outside the bounds: 38 high over a view
    // starting at 0, it begins at -54.
    cg::Rect bubble(a.midX() - width / 2, a.minY() - 16 - height, width, height);
    if (auto sender = sender_.lock()) {
        if (auto point = lastTrackingPointOf_(sender.get())) {
            if (sender->convertPointToView(*point, this).y < a.minY())
                bubble.origin.y = below;
        }
    }

    // Keep inside the superview; the platform gives views no safe-area insets.
    if (ui::View* parent = superview()) {
        const cg::Rect safe = parent->bounds();
        const cg::Rect inParent = convertRectToView(bubble, parent);
        if (inParent.minY() < safe.minY()) {
            const double overlap = safe.minY() - inParent.minY();
            // The gap above the control is 16, so a push down of up to 16 does not cover it; a
            // larger overlap moves the bubble below.
            if (overlap <= 16)
                bubble.origin.y += overlap;
            else
                bubble.origin.y = below;
        }
        double left = inParent.minX();
        if (left < safe.minX()) {
            bubble.origin.x += safe.minX() - left;
            left = safe.minX();
        }
        // Uses the left edge as already corrected. The right side is settled last, so a bubble
        // wider than the superview lines up on the right.
        const double right = left + inParent.width();
        if (right > safe.maxX())
            bubble.origin.x -= right - safe.maxX();
    }

    bubble = bubble.integral();
    const cg::Rect current = backgroundView_->frame();
    // The repeating timer comes here every 0.05 s; an unchanged frame must not start another
    // animation.
    if (bubble == current)
        return;
    // A first placement has no earlier position to slide from.
    if (current.isEmpty()) {
        backgroundView_->setFrame(bubble);
        return;
    }
    ui::View::animateWithDuration(0.4, 0.0, ui::AnimationOptions::None,
                                  [&] { backgroundView_->setFrame(bubble); });
}

void TooltipSubView::invalidateTimer(const std::shared_ptr<fnd::Timer>& timer) {
    // Accepts a null timer or one that has already fired. The pointer is left set, so timer1() and
    // timer2() can return an invalid timer.
    if (timer && timer->isValid())
        timer->invalidate();
}

void TooltipSubView::invalidateTimer() {
    invalidateTimer(timer1_);
    invalidateTimer(timer2_);
}

void TooltipSubView::setTextColor(const ui::Color& color) {
    descLabel_->setTextColor(color);
    valueLabel_->setTextColor(color);
}

void TooltipSubView::setTextBackgroundColor(const ui::Color& color) {
    backgroundView_->layer()->setBackgroundColor(color.cgColor());
}

void TooltipSubView::setBorderColor(const ui::Color& color) {
    backgroundView_->layer()->setBorderColor(color.cgColor());
}

void TooltipSubView::setDescriptionFont(const ui::Font& font) {
    // The bubble is not resized here; the new font is measured at the next updateLabelFrame.
    descLabel_->setFont(font);
}

void TooltipSubView::setTextFont(const ui::Font& font) {
    valueLabel_->setFont(font);
}
