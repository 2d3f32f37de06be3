// An image switch that advances one state per touch, wrapping to the first; its value
// is the position of the state from 0 to 1 over as many states as it has pictures.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/VIControl.h"

class SVToggleSwitch : public VIControl {
public:
    using ImagePtr = std::shared_ptr<ui::Image>;

    SVToggleSwitch();
    explicit SVToggleSwitch(const cg::Rect& frame);

    void setValue(float value) override;
    const std::vector<ImagePtr>& toggleImages() const { return toggleImages_; }
    void setToggleImages(std::vector<ImagePtr> images);
    // Draws one picture per title with the current style and font.
    void setToggleStrings(const std::vector<std::string>& titles);
    int64_t style() const { return style_; }
    void setStyle(int64_t style);
    const std::optional<ui::Font>& font() const { return font_; }
    void setFont(std::optional<ui::Font> font) { font_ = std::move(font); }
    cg::EdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(const cg::EdgeInsets& insets);
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    cg::Rect sliderRange() const { return sliderRange_; }
    void setSliderRange(const cg::Rect& range) { sliderRange_ = range; }

    int64_t numberOfStates() const { return static_cast<int64_t>(toggleImages_.size()); }
    // Index of the state shown; -1 without pictures.
    int64_t currentState() const;
    // Moves to the next state and reports it with value-changed.
    void updateValue();
    void updateSwitchStatus();
    ImagePtr createButtonImage(cg::Size size, const std::string& title, bool isOn) const;

    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;

private:
    void setUp_();

    int64_t style_ = 0;
    std::vector<ImagePtr> toggleImages_;
    std::optional<ui::Font> font_;
    std::shared_ptr<ui::ImageView> imageView_ = std::make_shared<ui::ImageView>();
    cg::EdgeInsets imageEdgeInsets_;
    cg::Rect sliderRange_;
};
