#pragma once

// Joins several on/off controls into one selector, like a row of radio buttons: the state
// is the index of the control that is on. It is not a view; the controls stay where the
// editor placed them, and the group keeps their display consistent and reports changes.

#include <memory>
#include <vector>

#include "foundation/Value.h"
#include "ui/SMControl.h"
#include "ui/SMControlDelegate.h"

// A member of a toggle group: an SMControl that can be switched on and off.
class SMToggleControl : public SMControl {
public:
    virtual void setOn(bool on) = 0;
};

class SMVirtualToggleGroup;

// Reports of a group; every operation is optional.
class SMVirtualToggleGroupDelegate {
public:
    virtual ~SMVirtualToggleGroupDelegate() = default;
    virtual void controlValueChanged(SMVirtualToggleGroup& /*group*/) {}
    virtual void onControlMouseDown(SMVirtualToggleGroup& /*group*/) {}
    virtual void onControlMouseUp(SMVirtualToggleGroup& /*group*/) {}
};

class SMVirtualToggleGroup : public SMControlDelegate, public std::enable_shared_from_this<SMVirtualToggleGroup> {
public:
    static std::shared_ptr<SMVirtualToggleGroup> create() { return std::make_shared<SMVirtualToggleGroup>(); }

    std::shared_ptr<SMVirtualToggleGroupDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SMVirtualToggleGroupDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::vector<std::shared_ptr<SMToggleControl>>& controls() const { return controls_; }
    // Once only, with no null control (a programming error otherwise, which stops).
    void setControls(std::vector<std::shared_ptr<SMToggleControl>> controls);
    size_t numberOfStates() const { return controls_.size(); }
    size_t currentState() const { return currentState_; }
    // Programmatic selection: no report. Out-of-range values other than 0 are ignored.
    void setCurrentState(size_t state);
    size_t lastState() const { return lastState_; }
    void setLastState(size_t state) { lastState_ = state; }
    fnd::Value::Dictionary& memoObject() { return memo_; }
    fnd::Value::Dictionary& memo() { return memo_; }

    void updateUI();
    bool isEditing() const;
    void updateCurrentState(SMControl& control);
    void raiseIfControlValueChanged();
    void raiseControlValueChanged();

    // SMControlDelegate, called by the member controls.
    void controlValueChanged(SMControl& control) override;
    void onControlMouseDown(SMControl& control) override;
    void onControlMouseUp(SMControl& control) override;

private:
    std::weak_ptr<SMVirtualToggleGroupDelegate> delegate_;
    std::vector<std::shared_ptr<SMToggleControl>> controls_;
    bool controlsSet_ = false;
    size_t currentState_ = 0;
    fnd::Value::Dictionary memo_;
    size_t lastState_ = 0;
};
