// The editor's tooltip manager for one target view: the common style of its value
// bubbles and the small pool of bubbles it reuses. The editor converts the touched
// control's frame with convertFrame, passes it to setFrame and then sends the texts
// with setValueDisplay.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/Geometry.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/TooltipSubView.h"
#include "ui/View.h"

class TooltipView {
public:
    explicit TooltipView(const std::shared_ptr<ui::View>& targetView);
    ~TooltipView();
    TooltipView(const TooltipView&) = delete;
    TooltipView& operator=(const TooltipView&) = delete;

    // Makes the bubble for `rect` (target-view coordinates) the current one: the one
    // already at that frame, else the first hidden one, else a new one.
    void setFrame(const cg::Rect& rect);
    cg::Rect convertFrame(const ui::View& view) const;
    void setValueDisplay(const std::string& value, const std::string& description,
                         const std::shared_ptr<ui::View>& sender);
    void setValueDisplay(const std::string& value, const std::shared_ptr<ui::View>& sender);
    void hide();

    bool colorInverted() const { return colorInverted_; }
    void setColorInverted(bool inverted);
    const ui::Color& textColor() const { return textColor_; }
    void setTextColor(const ui::Color& color);
    const ui::Color& textBackgroundColor() const { return textBackgroundColor_; }
    void setTextBackgroundColor(const ui::Color& color);
    const ui::Color& borderColor() const { return borderColor_; }
    void setBorderColor(const ui::Color& color);
    const ui::Font& textFont() const { return textFont_; }
    void setTextFont(const ui::Font& font);
    const ui::Font& descriptionFont() const { return descriptionFont_; }
    void setDescriptionFont(const ui::Font& font);
    double holdTime() const { return holdTime_; }
    void setHoldTime(double seconds);
    const cg::EdgeInsets& textEdgeInsets() const { return textEdgeInsets_; }
    void setTextEdgeInsets(const cg::EdgeInsets& insets);
    double textHeightMargin() const { return textHeightMargin_; }
    void setTextHeightMargin(double margin);

    void refreshTextColor();
    void refreshTextBackgroundColor();
    void refreshBorderColor();
    ui::Color retrieveTextColor() const;
    ui::Color retrieveBackgroundColor() const;
    ui::Color retrieveBorderColor() const;
    // (s - r, s - g, s - b, a) with s = max + min of the colour components: greys stay.
    static ui::Color calcComplementaryColor(const ui::Color& color);

    std::shared_ptr<ui::View> targetView() const { return targetView_.lock(); }
    const std::vector<std::shared_ptr<TooltipSubView>>& views() const { return views_; }
    std::shared_ptr<TooltipSubView> currentView() const { return currentView_.lock(); }

private:
    void makeCurrent_(const std::shared_ptr<TooltipSubView>& view, const cg::Rect& frame);

    bool colorInverted_ = false;
    ui::Color textColor_ = ui::Color::colorWithWhite(0.0, 1.0);
    ui::Color textBackgroundColor_ = ui::Color::colorWithWhite(1.0, 0.8);
    ui::Color borderColor_ = ui::Color::colorWithWhite(1.0, 0.95);
    ui::Font textFont_;
    ui::Font descriptionFont_;
    double holdTime_ = 0.5;
    double textHeightMargin_ = 0.0;
    std::weak_ptr<ui::View> targetView_;
    std::vector<std::shared_ptr<TooltipSubView>> views_;
    std::weak_ptr<TooltipSubView> currentView_;
    cg::EdgeInsets textEdgeInsets_;
};
