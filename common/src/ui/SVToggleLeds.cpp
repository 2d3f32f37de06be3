#include "ui/SVToggleLeds.h"

#include "plugin/CParameter.h"

void selectLedsForState(const std::vector<std::shared_ptr<ui::Control>>& leds, int64_t state)
{
    if (leds.size() == 1) {
        leds.front()->setSelected(state == 1);
        return;
    }
    for (const auto& led : leds)
        led->setSelected(led->tag() == state);
}

bool adoptLeds(std::vector<std::shared_ptr<ui::Control>>& row, std::vector<std::shared_ptr<ui::Control>> leds)
{
    if (leds == row)
        return false;
    row = std::move(leds);
    for (size_t i = 0; i < row.size(); ++i)
        row[i]->setTag(static_cast<int64_t>(i));
    return true;
}

SVToggleLeds::SVToggleLeds() { setUp_(); }

SVToggleLeds::SVToggleLeds(const cg::Rect& frame) : VIControl(frame) { setUp_(); }

SVToggleLeds::~SVToggleLeds()
{
    if (button_)
        button_->removeTarget(buttonTarget_);
}

void SVToggleLeds::setUp_()
{
    minimum_ = 0.0f;
    maximum_ = 1.0f;
}

void SVToggleLeds::setButton(std::shared_ptr<ui::Control> button)
{
    if (button == button_)
        return;
    if (button_)
        button_->removeTarget(buttonTarget_);
    if (button)
        buttonTarget_ = button->addTarget([this](ui::Control& sender) { buttonPushed(sender); },
                                          ui::ControlEvents::TouchDown);
    button_ = std::move(button);
}

void SVToggleLeds::setLeds(std::vector<std::shared_ptr<ui::Control>> leds)
{
    if (adoptLeds(leds_, std::move(leds)))
        setValue(0.0f);
}

int64_t SVToggleLeds::numberOfStates() const
{
    return leds_.size() == 1 ? 2 : static_cast<int64_t>(leds_.size());
}

void SVToggleLeds::setValue(float value)
{
    value_ = value;
    current_ = CParameter::QuantizeToInt(value, static_cast<int>(numberOfStates()), 0);
    selectLedsForState(leds_, current_);
}

void SVToggleLeds::buttonPushed(ui::Control&)
{
    const int64_t n = numberOfStates();
    int64_t next = current_ + 1;
    if (next >= n)
        next = 0;
    setValue(CParameter::Regulate(CParameter::RegulateFromInt(static_cast<int>(next), static_cast<int>(n), 0),
                                  minimum_, maximum_));
    sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
}
