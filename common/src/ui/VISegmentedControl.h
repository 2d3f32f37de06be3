// A radio group over the editor's buttons: a touch-down on a button selects it, and the
// control's value is the selected index as a position over the buttons.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "ui/VIControl.h"

class VISegmentedControl : public VIControl {
public:
    VISegmentedControl();
    explicit VISegmentedControl(const cg::Rect& frame);
    ~VISegmentedControl() override;

    const std::vector<std::shared_ptr<ui::Control>>& buttons() const { return buttons_; }
    void setButtons(std::vector<std::shared_ptr<ui::Control>> buttons);
    int64_t current() const { return current_; }
    int64_t numberOfStates() const { return static_cast<int64_t>(buttons_.size()); }
    // Selects the button at `index`, clamped to the buttons there are; sends no event.
    void setIndex(int64_t index);
    void setValue(float value) override;
    // A button's touch-down: selects it and reports value-changed when it was not selected.
    void buttonPushed(ui::Control& sender);
    bool isTracking() const override;

private:
    std::vector<std::shared_ptr<ui::Control>> buttons_;
    // Every button this control listens to, so it can stop listening when it goes.
    std::vector<std::pair<std::weak_ptr<ui::View>, ui::Control::TargetId>> targets_;
    int64_t current_ = 0;
};
