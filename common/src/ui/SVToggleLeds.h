// A companion button plus a row of LEDs: each push of the button lights the next LED,
// wrapping round. One LED alone shows two states, lit and dark.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/VIControl.h"

class SVToggleLeds : public VIControl {
public:
    SVToggleLeds();
    explicit SVToggleLeds(const cg::Rect& frame);
    ~SVToggleLeds() override;

    const std::shared_ptr<ui::Control>& button() const { return button_; }
    void setButton(std::shared_ptr<ui::Control> button);
    const std::vector<std::shared_ptr<ui::Control>>& leds() const { return leds_; }
    void setLeds(std::vector<std::shared_ptr<ui::Control>> leds);
    int64_t current() const { return current_; }
    void setCurrent(int64_t current) { current_ = current; }

    int64_t numberOfStates() const;
    void setValue(float value) override;
    // The button's touch-down: the next state, reported with value-changed.
    void buttonPushed(ui::Control& sender);
    bool isTracking() const override { return button_ && button_->isTracking(); }

private:
    void setUp_();

    std::shared_ptr<ui::Control> button_;
    ui::Control::TargetId buttonTarget_ = 0;
    std::vector<std::shared_ptr<ui::Control>> leds_;
    int64_t current_ = 0;
};

// Takes `leds` as the row (each tagged with its index); false when it is the row already.
bool adoptLeds(std::vector<std::shared_ptr<ui::Control>>& row, std::vector<std::shared_ptr<ui::Control>> leds);

// Lights the LED whose tag is `state`; a single LED is lit for state 1.
void selectLedsForState(const std::vector<std::shared_ptr<ui::Control>>& leds, int64_t state);
