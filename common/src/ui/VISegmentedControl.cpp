/*
 * Turns a row of buttons into one value. A touch-down reaches buttonPushed, which goes through
 * setIndex to setValue, where the selected index and the buttons' selected flags are updated
 * together. Each button's tag holds its index, so the tags must not be changed elsewhere.
 */
#include "ui/VISegmentedControl.h"

#include <algorithm>

#include "plugin/CParameter.h"

VISegmentedControl::VISegmentedControl() { maximum_ = 1.0f; }

// Made with a frame it takes the same range, 0 to 1: with an empty range no index but
// the first could ever be selected.
VISegmentedControl::VISegmentedControl(const cg::Rect& frame) : VIControl(frame) { maximum_ = 1.0f; }

VISegmentedControl::~VISegmentedControl()
{
    // The callbacks capture this control, and a button can outlive it, so they are removed here.
    // Buttons already gone are skipped.
    for (const auto& [view, target] : targets_)
        if (auto button = std::dynamic_pointer_cast<ui::Control>(view.lock()))
            button->removeTarget(target);
}

void VISegmentedControl::setButtons(std::vector<std::shared_ptr<ui::Control>> buttons)
{
    // The same list again keeps the selection and avoids registering each button twice.
    if (buttons == buttons_)
        return;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const auto target = buttons[i]->addTarget([this](ui::Control& sender) { buttonPushed(sender); },
                                                  ui::ControlEvents::TouchDown);
        targets_.emplace_back(buttons[i], target);
        buttons[i]->setTag(static_cast<int64_t>(i));
    }
    buttons_ = std::move(buttons);
    setValue(0.0f);
}

void VISegmentedControl::setIndex(int64_t index)
{
    const int64_t n = numberOfStates();
    // With three buttons, index 7 becomes 2; with none, the upper limit is held at 0.
    index = std::clamp<int64_t>(index, 0, std::max<int64_t>(n - 1, 0));
    setValue(CParameter::Regulate(CParameter::RegulateFromInt(static_cast<int>(index), static_cast<int>(n), 0),
                                  minimum_, maximum_));
}

void VISegmentedControl::setValue(float value)
{
    // There is no test for an unchanged number: setButtons passes 0 when the value may already be
    // 0, and the new buttons still need their flags set.
    value_ = value;
    current_ = CParameter::QuantizeToInt(value, static_cast<int>(numberOfStates()), 0);
    for (const auto& button : buttons_)
        button->setSelected(button->tag() == current_);
}

void VISegmentedControl::buttonPushed(ui::Control& sender)
{
    if (sender.tag() == current_)
        return;
    // The selection changes before the event goes out, so listeners read the new value.
    setIndex(sender.tag());
    sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
}

bool VISegmentedControl::isTracking() const
{
    return std::any_of(buttons_.begin(), buttons_.end(), [](const auto& b) { return b->isTracking(); });
}
