/*
 * Turns raw touches into one down, move and up sequence for the hooks, and decides which hits the
 * control accepts. isTouchDownObject_ is the shared state: it is set before the down hook and
 * cleared before the up hook, so each up follows one down, whether the touch ends, is cancelled or
 * is withdrawn. The set-up variants share one base step, then tell the guard which variant was
 * reached.
 */
#include "ui/SVEditControlBase.h"

SVEditControlBase::SVEditControlBase(InitKey) {}

void SVEditControlBase::setup()
{
    setupEditControlBase();
    setupGuard_.reached(GuardedSetup::Step::Plain);
}

void SVEditControlBase::setupWithCoder(const fnd::Value&)
{
    setupEditControlBase();
    setupGuard_.reached(GuardedSetup::Step::Coder);
}

void SVEditControlBase::setupWithFrame(const cg::Rect&)
{
    setupEditControlBase();
    setupGuard_.reached(GuardedSetup::Step::Frame);
}

void SVEditControlBase::setupEditControlBase()
{
    setMultipleTouchEnabled(false);
    // The qualified call bypasses the override below, so set-up cannot trigger an up hook.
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
    // Cleared first, so a hook that disables the control again finds no touch to withdraw.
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
    // A control that is not opaque drops hits on itself but still passes on hits on its subviews.
    if (!hitTestOpaque_ && hit.get() == this)
        return nullptr;
    return hit;
}

void SVEditControlBase::touchesBegan(const ui::TouchSet& touches, const ui::Event* event)
{
    // Further touches are ignored while one is down.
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
