#pragma once

// One column of the Vossel wave editor: a wave sample shown as one box at its level, white
// normally and cyan while a stroke is drawing it. It takes no touches of its own.

#include <cstdint>
#include <memory>

#include "graphics/Layer.h"
#include "ui/VIControl.h"

class VosselSampleEdit : public VIControl {
public:
    explicit VosselSampleEdit(const cg::Rect& frame);

    bool trackingFlag() const { return trackingFlag_; }
    void setTrackingFlag(bool flag);
    int32_t step() const { return step_; }
    void setStep(int32_t step);
    int32_t retrieveStep() const { return step_ == 0 ? 128 : step_; }
    float alignFloatValue(float value) const;
    cg::Rect calcRect() const;
    void updateBox();
    void updateColor();
    const std::shared_ptr<ca::Layer>& boxLayer() const { return boxLayer_; }

    void setValue(float value) override;
    void layoutSubviews() override;

private:
    bool trackingFlag_ = false;
    int32_t step_ = 16;
    std::shared_ptr<ca::Layer> boxLayer_;
};
