/*
 * Keeps a row of LEDs in step with a switch. A push on the switch arrives in buttonPushed, which
 * sets the value again through setValue, so the LEDs follow before this control sends its own
 * value-changed.
 */
#include "ui/SVToggleSwitchLeds.h"

#include "plugin/CParameter.h"
#include "ui/SVToggleLeds.h"

SVToggleSwitchLeds::SVToggleSwitchLeds() { setUp_(); }

SVToggleSwitchLeds::SVToggleSwitchLeds(const cg::Rect& frame) : VIControl(frame) { setUp_(); }

SVToggleSwitchLeds::~SVToggleSwitchLeds()
{
    if (button_)
        button_->removeTarget(buttonTarget_);
}

void SVToggleSwitchLeds::setUp_()
{
    minimum_ = 0.0f;
    maximum_ = 1.0f;
}

void SVToggleSwitchLeds::setButton(std::shared_ptr<SVToggleSwitch> button)
{
    if (button == button_)
        return;
    if (button_)
        button_->removeTarget(buttonTarget_);
    // The handler captures this, and others may keep the switch alive longer, so the registration
    // has to be removed on replacement and in the destructor.
    if (button)
        buttonTarget_ = button->addTarget([this](ui::Control& sender) { buttonPushed(sender); },
                                          ui::ControlEvents::ValueChanged);
    button_ = std::move(button);
}

void SVToggleSwitchLeds::setLeds(std::vector<std::shared_ptr<ui::Control>> leds)
{
    if (adoptLeds(leds_, std::move(leds)))
        setValue(0.0f);
}

void SVToggleSwitchLeds::setValue(float value)
{
    if (!button_) {
        value_ = value;
        return;
    }
    // The switch takes the value first, because the LEDs are picked from the state it reports
    // afterwards.
    button_->setValue(value);
    selectLedsForState(leds_, button_->currentState());
}

void SVToggleSwitchLeds::buttonPushed(ui::Control&)
{
    const int64_t n = numberOfStates();
    int64_t s = button_ ? button_->currentState() : 0;
    if (s >= n)
        s = 0;
    setValue(CParameter::Regulate(CParameter::RegulateFromInt(static_cast<int>(s), static_cast<int>(n), 0),
                                  minimum_, maximum_));
    sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
}
