// A control with a guarded set-up, a single-touch routing layer with overridable hooks,
// and switchable hit testing. Created only through create / createWithFrame /
// createWithCoder, which construct the object and then run its set-up chain once;
// every override of a set-up step must call the inherited step first.
#pragma once

#include <cassert>
#include <memory>

#include "foundation/Value.h"
#include "ui/GuardedSetup.h"
#include "ui/Control.h"

class SVEditControlBase : public ui::Control {
public:
    // Only the creation functions can make one, so no control escapes its set-up.
    class InitKey {
        InitKey() = default;
        friend class SVEditControlBase;
    };

    explicit SVEditControlBase(InitKey);

    template <class T> static std::shared_ptr<T> create()
    {
        auto control = std::make_shared<T>(InitKey{});
        control->initialize_(GuardedSetup::Step::Plain, {}, nullptr);
        return control;
    }
    template <class T> static std::shared_ptr<T> createWithFrame(const cg::Rect& frame)
    {
        auto control = std::make_shared<T>(InitKey{});
        control->setFrame(frame);
        control->initialize_(GuardedSetup::Step::Frame, frame, nullptr);
        return control;
    }
    // `coder` is an archived description; the base reads nothing from it.
    template <class T> static std::shared_ptr<T> createWithCoder(const fnd::Value& coder)
    {
        auto control = std::make_shared<T>(InitKey{});
        control->initialize_(GuardedSetup::Step::Coder, {}, &coder);
        return control;
    }

    virtual void setup();
    virtual void setupWithCoder(const fnd::Value& coder);
    virtual void setupWithFrame(const cg::Rect& frame);

    // Hooks of the touch routing; `touch` and `event` are null when a routed touch is
    // withdrawn by switching hit testing or interaction off.
    virtual void handleTouchDown(const ui::Touch* touch, const ui::Event* event);
    virtual void handleTouchMove(const ui::Touch* touch, const ui::Event* event);
    virtual void handleTouchUp(const ui::Touch* touch, const ui::Event* event);

    bool hitTestEnabled() const { return hitTestEnabled_; }
    void setHitTestEnabled(bool enabled);
    bool hitTestOpaque() const { return hitTestOpaque_; }
    void setHitTestOpaque(bool opaque) { hitTestOpaque_ = opaque; }
    void setUserInteractionEnabled(bool enabled) override;
    std::shared_ptr<ui::View> hitTest(cg::Point point, const ui::Event* event) override;

    bool isTouchDown() const { return isTouchDownObject_; }
    fnd::Value::Dictionary& memoObject() { return memoObject_; }

    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

protected:
    bool isInitialized_() const { return setupGuard_.initialized(); }

private:
    void initialize_(GuardedSetup::Step step, const cg::Rect& frame, const fnd::Value* coder)
    {
        setupGuard_.run(*this, step, frame, coder);
    }
    void setupEditControlBase();
    void withdrawTouch_();

    GuardedSetup setupGuard_;
    bool hitTestEnabled_ = true;
    bool hitTestOpaque_ = true;
    bool isTouchDownObject_ = false;
    fnd::Value::Dictionary memoObject_;
};
