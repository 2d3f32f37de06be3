#include "ui/SVEditControlBase.h"

SVEditControlBase::SVEditControlBase(InitKey) {}

void SVEditControlBase::initialize_(Step step, const cg::Rect& frame, const fnd::Value* coder)
{
    if (initialized_)
        return;
    switch (step) {
    case Step::Plain:
        setup();
        break;
    case Step::Coder:
        setupWithCoder(*coder);
        break;
    case Step::Frame:
        setupWithFrame(frame);
        break;
    }
    initialized_ = true;
    // An override that forgot the inherited step never reaches the base.
    [[maybe_unused]] const bool reached = step == Step::Plain ? setup_ : step == Step::Coder ? setupCoder_ : setupFrame_;
    assert(reached);
}

void SVEditControlBase::setup()
{
    assert(!initialized_);
    setupEditControlBase();
    setup_ = true;
}

void SVEditControlBase::setupWithCoder(const fnd::Value&)
{
    assert(!initialized_);
    setupEditControlBase();
    setupCoder_ = true;
}

void SVEditControlBase::setupWithFrame(const cg::Rect&)
{
    assert(!initialized_);
    setupEditControlBase();
    setupFrame_ = true;
}

void SVEditControlBase::setupEditControlBase()
{
    setMultipleTouchEnabled(false);
    ui::Control::setUserInteractionEnabled(true);
    hitTestEnabled_ = true;
    hitTestOpaque_ = true;
    memoObject_.clear();
}

void SVEditControlBase::handleTouchDown(const ui::Touch*, const ui::Event*) {}
void SVEditControlBase::handleTouchMove(const ui::Touch*, const ui::Event*) {}
void SVEditControlBase::handleTouchUp(const ui::Touch*, const ui::Event*) {}

void SVEditControlBase::withdrawTouch_()
{
    if (!isTouchDownObject_)
        return;
    isTouchDownObject_ = false;
    handleTouchUp(nullptr, nullptr);
}

void SVEditControlBase::setHitTestEnabled(bool enabled)
{
    hitTestEnabled_ = enabled;
    if (!enabled)
        withdrawTouch_();
}

void SVEditControlBase::setUserInteractionEnabled(bool enabled)
{
    ui::Control::setUserInteractionEnabled(enabled);
    if (!isUserInteractionEnabled())
        withdrawTouch_();
}

std::shared_ptr<ui::View> SVEditControlBase::hitTest(cg::Point point, const ui::Event* event)
{
    if (!hitTestEnabled_)
        return nullptr;
    auto hit = ui::Control::hitTest(point, event);
    if (!hitTestOpaque_ && hit.get() == this)
        return nullptr;
    return hit;
}

void SVEditControlBase::touchesBegan(const ui::TouchSet& touches, const ui::Event* event)
{
    if (isTouchDownObject_ || touches.empty())
        return;
    isTouchDownObject_ = true;
    handleTouchDown(touches.front().get(), event);
}

void SVEditControlBase::touchesMoved(const ui::TouchSet& touches, const ui::Event* event)
{
    if (isTouchDownObject_ && !touches.empty())
        handleTouchMove(touches.front().get(), event);
}

void SVEditControlBase::touchesEnded(const ui::TouchSet& touches, const ui::Event* event)
{
    if (!isTouchDownObject_)
        return;
    isTouchDownObject_ = false;
    handleTouchUp(touches.empty() ? nullptr : touches.front().get(), event);
}

void SVEditControlBase::touchesCancelled(const ui::TouchSet& touches, const ui::Event* event)
{
    touchesEnded(touches, event);
}
