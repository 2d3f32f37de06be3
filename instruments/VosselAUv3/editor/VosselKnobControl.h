#pragma once

// A knob drawn from a film strip of 128 images. It follows a vertical drag (linear) or the
// finger's angle on a 300-degree arc (rotary), as the shared knob preference says; in game
// mode a vertical drag moves it continuously, 200 points covering the whole range.

#include <cstdint>
#include <memory>
#include <string>

#include "VosselControl.h"
#include "foundation/Bundle.h"
#include "ui/ImageView.h"

class VosselKnobControl : public VosselControl {
public:
    explicit VosselKnobControl(const cg::Rect& frame = {});

    void setImageName(const std::string& name);
    const std::string& imageName() const { return imageName_; }
    void setImageBundle(const fnd::Bundle* bundle) { imageBundle_ = bundle; }
    void setImageEdgeInsets(const cg::EdgeInsets& insets);
    bool gameMode() const { return gameMode_; }
    void setGameMode(bool on) { gameMode_ = on; }
    bool isTracking() const override { return dragging_; }
    int32_t imageIndex() const { return imageIndex_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }

    void setValue(float value) override;
    cg::Rect hitRect() const { return bounds(); }
    cg::Point centerPoint() const;
    cg::Rect deadbandRect() const;
    bool inKnobsDeadBand(cg::Point location) const;
    // 0 lower left, 1 lower right, 2 upper half.
    int32_t fingerPosition(cg::Point location) const;
    int32_t calcImageValue() const;
    void updateCurrentImage();

    void layoutSubviews() override;
    void drawRect(cg::Context& context, const cg::Rect& rect) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

private:
    void linearTracking_(cg::Point location, double timestamp);
    void rotaryTracking_(cg::Point location);

    bool gameMode_ = false;
    bool firstChange_ = false;
    int32_t imageIndex_ = -1;
    int32_t imageResolution_ = 128;
    float initialFloatValue_ = 0.0f;
    int32_t previousFingerPosition_ = 0;
    float starAngle_ = 120.0f;
    float angle_ = 300.0f;
    std::string imageName_;
    std::shared_ptr<ui::ImageView> imageView_;
    const fnd::Bundle* imageBundle_ = nullptr;
    cg::EdgeInsets imageEdgeInsets_{};
};
