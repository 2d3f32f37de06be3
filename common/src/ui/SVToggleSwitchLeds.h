// An SVToggleSwitch plus a row of LEDs that follow the switch's state. The value lives
// in the switch.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/SVToggleSwitch.h"
#include "ui/VIControl.h"

class SVToggleSwitchLeds : public VIControl {
public:
    SVToggleSwitchLeds();
    explicit SVToggleSwitchLeds(const cg::Rect& frame);
    ~SVToggleSwitchLeds() override;

    const std::shared_ptr<SVToggleSwitch>& button() const { return button_; }
    void setButton(std::shared_ptr<SVToggleSwitch> button);
    const std::vector<std::shared_ptr<ui::Control>>& leds() const { return leds_; }
    void setLeds(std::vector<std::shared_ptr<ui::Control>> leds);

    int64_t numberOfStates() const { return button_ ? button_->numberOfStates() : 0; }
    float value() const override { return button_ ? button_->value() : value_; }
    void setValue(float value) override;
    // Runs after the switch has advanced: follows it and reports value-changed.
    void buttonPushed(ui::Control& sender);
    bool isTracking() const override { return button_ && button_->isTracking(); }

private:
    void setUp_();

    std::shared_ptr<SVToggleSwitch> button_;
    ui::Control::TargetId buttonTarget_ = 0;
    std::vector<std::shared_ptr<ui::Control>> leds_;
};
