/*
 * Makes a row of toggles act as one control whose state is the index of the lit toggle. The
 * toggles report to the group as their delegate; it moves the state, relights the row and passes
 * the event on to its own delegate as itself. setControls may run only once.
 */
#include "SMVirtualToggleGroup.h"

#include <cstdlib>
#include <iostream>

namespace {
[[noreturn]] void fail(const char* message)
{
    std::cerr << "SMVirtualToggleGroup: assertion failed: " << message << "\n";
    std::abort();
}
} // namespace

void SMVirtualToggleGroup::setControls(std::vector<std::shared_ptr<SMToggleControl>> controls)
{
    if (controlsSet_)
        fail("_controls == nil");
    for (const auto& control : controls)
        if (!control)
            fail("control");
    controlsSet_ = true;
    controls_ = std::move(controls);
    // A shared_ptr must already own the group, or the weak pointer is empty and the toggles report
    // to nobody.
    for (const auto& control : controls_)
        control->setDelegate(weak_from_this());
    updateUI();
}

void SMVirtualToggleGroup::setCurrentState(size_t state)
{
    if (state == currentState_ || (state != 0 && state >= numberOfStates()))
        return;
    // Setting both leaves no difference to report, so a state set from code does not raise a value
    // change.
    lastState_ = currentState_ = state;
    updateUI();
}

void SMVirtualToggleGroup::updateUI()
{
    for (size_t i = 0; i < controls_.size(); ++i)
        controls_[i]->setOn(i == currentState_);
}

bool SMVirtualToggleGroup::isEditing() const
{
    for (const auto& control : controls_)
        if (control->isEditing())
            return true;
    return false;
}

void SMVirtualToggleGroup::updateCurrentState(SMControl& control)
{
    // With state 2 lit, pressing toggle 0 gives last 2, current 0; a repeated event gives 0 and 0,
    // which raises nothing.
    lastState_ = currentState_;
    for (size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i].get() == &control) {
            currentState_ = i;
            break;
        }
    updateUI();
}

void SMVirtualToggleGroup::raiseIfControlValueChanged()
{
    if (lastState_ == currentState_)
        return;
    // Levelled before the call, so a delegate that re-enters does not get the same change twice.
    lastState_ = currentState_;
    raiseControlValueChanged();
}

void SMVirtualToggleGroup::raiseControlValueChanged()
{
    if (auto d = delegate())
        d->controlValueChanged(*this);
}

void SMVirtualToggleGroup::controlValueChanged(SMControl& control)
{
    updateCurrentState(control);
    raiseIfControlValueChanged();
}

void SMVirtualToggleGroup::onControlMouseDown(SMControl& control)
{
    updateCurrentState(control);
    if (auto d = delegate())
        d->onControlMouseDown(*this);
    raiseIfControlValueChanged();
}

void SMVirtualToggleGroup::onControlMouseUp(SMControl&)
{
    if (auto d = delegate())
        d->onControlMouseUp(*this);
}
