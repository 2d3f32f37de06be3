// A control that reports to an SMControlDelegate. The delegate is held weakly and a
// memo dictionary is kept for the owner's own bookkeeping.
#pragma once

#include <memory>

#include "foundation/Value.h"
#include "ui/SMControlDelegate.h"

class SMControl {
public:
    virtual ~SMControl() = default;

    virtual std::shared_ptr<SMControlDelegate> delegate() const = 0;
    virtual void setDelegate(std::weak_ptr<SMControlDelegate> delegate) = 0;
    virtual fnd::Value::Dictionary& memo() = 0;
    virtual bool isEditing() const = 0;
    virtual void raiseControlValueChanged() = 0;
    virtual void raiseMouseDown() {}
    virtual void raiseMouseUp(bool /*inside*/) {}
};
