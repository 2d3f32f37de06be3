// Reports a tracking control makes to its owner. Every operation is optional: the
// defaults do nothing, so a delegate overrides only what it listens to.
#pragma once

class SMControl;

class SMControlDelegate {
public:
    virtual ~SMControlDelegate() = default;

    virtual void controlValueChanged(SMControl& /*sender*/) {}
    virtual void onControlMouseDown(SMControl& /*sender*/) {}
    virtual void onControlMouseUp(SMControl& /*sender*/) {}
    virtual void onControlMouseUpInside(SMControl& /*sender*/) {}
    virtual void onControlMouseUpOutside(SMControl& /*sender*/) {}
    virtual void onControlMouseDoubleClicked(SMControl& /*sender*/) {}
};
