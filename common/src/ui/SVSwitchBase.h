// A base for multi-state switches: a control covered by a two-axis tracking view whose
// ratios a subclass maps to a state in onCurrentRatioChanged. Created only through
// create / createWithFrame / createWithCoder, which wire the tracking view to it.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/Control.h"
#include "ui/SMMultiStateControl.h"
#include "ui/SVTracking2DView.h"

class SVSwitchBase : public ui::Control, public SMControlDelegate, public SMMultiStateControl {
public:
    class InitKey {
        InitKey() = default;
        friend class SVSwitchBase;
    };

    explicit SVSwitchBase(InitKey) {}

    template <class T> static std::shared_ptr<T> create()
    {
        auto control = std::make_shared<T>(InitKey{});
        control->initSVSwitchBase();
        return control;
    }
    template <class T> static std::shared_ptr<T> createWithFrame(const cg::Rect& frame)
    {
        auto control = std::make_shared<T>(InitKey{});
        control->setFrame(frame);
        control->initSVSwitchBase();
        return control;
    }
    // `coder` is an archived description; nothing is read from it.
    template <class T> static std::shared_ptr<T> createWithCoder(const fnd::Value&) { return create<T>(); }

    // Hooks for subclasses.
    uint64_t numberOfStates() const override { return 0; }
    virtual void onCurrentRatioChanged() {}
    virtual void updateUI() {}

    int64_t currentState() const override { return currentState_; }
    void setCurrentState(int64_t state) override { currentState_ = state; }
    float currentRatioX() const { return trackingView_->currentRatioX(); }
    float currentRatioY() const { return trackingView_->currentRatioY(); }
    const std::shared_ptr<SVTracking2DView>& trackingView() const { return trackingView_; }

    // SMControl
    std::shared_ptr<SMControlDelegate> delegate() const override { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SMControlDelegate> delegate) override { delegate_ = std::move(delegate); }
    fnd::Value::Dictionary& memo() override { return memo_; }
    bool isEditing() const override { return isEditing_; }
    void setEditing(bool editing) { isEditing_ = editing; }
    void raiseControlValueChanged() override;

    // SMControlDelegate, answered for the own tracking view only.
    void controlValueChanged(SMControl& sender) override;
    void onControlMouseDown(SMControl& sender) override;
    void onControlMouseUp(SMControl& sender) override;
    void onControlMouseUpInside(SMControl& sender) override;
    void onControlMouseUpOutside(SMControl& sender) override;

    void layoutSubviews() override;

private:
    void initSVSwitchBase();
    bool isOwn_(const SMControl& sender) const { return &sender == static_cast<const SMControl*>(trackingView_.get()); }

    int64_t currentState_ = 0;
    bool isEditing_ = false;
    fnd::Value::Dictionary memo_;
    std::shared_ptr<SVTracking2DView> trackingView_;
    std::weak_ptr<SMControlDelegate> delegate_;
};
