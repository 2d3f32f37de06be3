// A bar that fills with its value in the editor's colours, horizontal (growing to the
// right) or vertical (growing upwards), dragged relative to the touch-down point.
#pragma once

#include <cstdint>
#include <optional>

#include "ui/Color.h"
#include "ui/VIControl.h"

class SVBarSlider : public VIControl {
public:
    explicit SVBarSlider(const cg::Rect& frame);

    void setValue(float value) override;
    int64_t style() const { return style_; }
    void setStyle(int64_t style) { style_ = style; }
    const std::optional<ui::Color>& sliderBackgroundColor() const { return sliderBackgroundColor_; }
    void setSliderBackgroundColor(std::optional<ui::Color> color) { sliderBackgroundColor_ = color; }
    const std::optional<ui::Color>& sliderColor() const { return sliderColor_; }
    void setSliderColor(std::optional<ui::Color> color) { sliderColor_ = color; }
    const std::optional<ui::Color>& frameColor() const { return frameColor_; }
    void setFrameColor(std::optional<ui::Color> color) { frameColor_ = color; }
    double frameWidth() const { return frameWidth_; }
    void setFrameWidth(double width) { frameWidth_ = width; }
    int64_t resolution() const { return resolution_; }
    void setResolution(int64_t resolution) { resolution_ = resolution; }
    int64_t intValue() const { return intValue_; }
    double ratio() const { return ratio_; }
    void setRatio(double ratio) { ratio_ = ratio; }
    cg::EdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(const cg::EdgeInsets& insets);
    cg::Rect sliderRect() const { return sliderRect_; }
    cg::Point startPosition() const { return startPosition_; }
    double startValue() const { return startValue_; }

    // The part of the bar that shows the value.
    cg::Rect valueRect() const;
    void drawSliderBackground(cg::Context& context, const cg::Rect& rect);
    void drawSliderValue(cg::Context& context, const cg::Rect& rect);
    void drawFrame(cg::Context& context, const cg::Rect& rect);

    void layoutSubviews() override;
    void drawRect(cg::Context& context, const cg::Rect& rect) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;

private:
    int64_t style_ = 0;
    std::optional<ui::Color> sliderBackgroundColor_ = ui::Color::systemBlueColor();
    std::optional<ui::Color> sliderColor_;
    std::optional<ui::Color> frameColor_;
    double frameWidth_ = 0.0;
    int64_t resolution_ = 128;
    int64_t intValue_ = 0;
    double ratio_ = 1.0;
    cg::EdgeInsets imageEdgeInsets_;
    cg::Rect sliderRect_;
    cg::Point startPosition_;
    double startValue_ = 0.0;
};
