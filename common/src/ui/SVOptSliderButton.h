// A rotary knob drawn from a filmstrip (one tall image of equally high frames, or a
// set of single frame images). Its value steps (knobResolution) are spread over the
// frames (imageResolution). A vertical drag turns it with the square of its speed, or
// the finger's angle around the centre does, as the shared knob preference says; a
// quick flick moves it by one step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/Layer.h"
#include "ui/Image.h"
#include "ui/SVStepKnob.h"

namespace fnd {
class Bundle;
}

class SVOptSliderButton : public SVStepKnob {
public:
    explicit SVOptSliderButton(const cg::Rect& frame);

    void setAnimatingImagesName(const std::string& name, int64_t resolution, const fnd::Bundle* bundle = nullptr);

    void setValue(float value) override;
    int64_t imageResolution() const { return imageResolution_; }
    int64_t imageBoundMin() const { return imageBoundMin_; }
    void setImageBoundMin(int64_t bound);
    int64_t imageBoundMax() const { return imageBoundMax_; }
    void setImageBoundMax(int64_t bound);
    float angle() const { return angle_; }
    void setAngle(float angle) { angle_ = angle; }
    bool topZeroMode() const { return topZeroMode_; }
    void setTopZeroMode(bool on) { topZeroMode_ = on; }
    cg::EdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(const cg::EdgeInsets& insets);
    const std::shared_ptr<ca::Layer>& imageLayer() const { return imageLayer_; }
    int64_t imageIndex() const { return imageIndex_; }
    const std::string& imageName() const { return imageName_; }
    const std::shared_ptr<ui::Image>& allImages() const { return allImages_; }
    void setEnabled(bool enabled) override;

    int64_t deltaFlickAction(const ui::Touch& touch, const ui::Event& event) const override;
    float knobAngle(int64_t steps) const;
    float calculateKnobAngle() const { return knobAngle(knobResolution_); }
    cg::Point calcCenterPoint() const { return bounds().center(); }
    int getFingerPosition(cg::Point point) const;
    cg::Rect calcKnobsDeadRect() const;
    bool inKnobsDeadBand(cg::Point point) const;
    void knobTrackingWithOneFingerTouch(const ui::Touch& touch, const ui::Event& event);
    int64_t calculateImageValue() const;
    std::shared_ptr<ui::Image> cropImage(int64_t index);
    std::shared_ptr<ui::Image> slice(int64_t index, const std::shared_ptr<ui::Image>& image) const;
    std::shared_ptr<ui::Image> getImage(const std::string& name) const;
    void updateCroppedImage();
    void redraw() { setNeedsDisplay(); }
    // Writes every frame as a 1x/2x image set under the documents folder (maintenance).
    void generateSlicedImages();

    void layoutSubviews() override;
    void drawRect(cg::Context& context, const cg::Rect& rect) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;

private:
    void setImageLayerFrame_();

    int64_t imageResolution_ = 128;
    int64_t imageBoundMin_ = 0;
    int64_t imageBoundMax_ = 127;
    float angle_ = 300.0f;
    bool topZeroMode_ = false;
    cg::EdgeInsets imageEdgeInsets_;
    std::shared_ptr<ca::Layer> imageLayer_ = ca::Layer::layer();
    int64_t imageIndex_ = -1;
    std::string imageName_;
    const fnd::Bundle* bundle_ = nullptr;
    std::shared_ptr<ui::Image> allImages_;
    int previousFingerPosition_ = 0;
};
