// One value bubble of the editor's tooltip manager. The view itself covers the tracked
// control's frame, is clear and takes no touches; `backgroundView` inside it is the
// visible bubble with the caption above the value. The bubble follows the finger while
// values arrive, keeps inside the superview and fades out `holdTime` seconds after the
// last value.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/Timer.h"
#include "graphics/Geometry.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/View.h"

class TooltipSubView : public ui::View {
public:
    explicit TooltipSubView(const cg::Rect& frame);
    ~TooltipSubView() override;

    // An empty value text makes the bubble transparent at once; an empty caption hides
    // the caption line.
    void setValueDisplay(const std::string& value, const std::string& description,
                         const std::shared_ptr<ui::View>& sender);

    void presentTooltip();
    void hideTooltipWithAnimation();
    void hideForce();
    void watchTracking();
    void updateLabelFrame();

    void invalidateTimer(const std::shared_ptr<fnd::Timer>& timer);
    void invalidateTimer();

    void setTextColor(const ui::Color& color);
    void setTextBackgroundColor(const ui::Color& color);
    void setBorderColor(const ui::Color& color);
    void setDescriptionFont(const ui::Font& font);
    void setTextFont(const ui::Font& font);

    bool hiddenFlag() const { return hiddenFlag_; }
    const std::shared_ptr<fnd::Timer>& timer1() const { return timer1_; }
    const std::shared_ptr<fnd::Timer>& timer2() const { return timer2_; }
    const std::shared_ptr<ui::Label>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<ui::Label>& descLabel() const { return descLabel_; }
    const std::shared_ptr<ui::Label>& valueLabel() const { return valueLabel_; }
    const std::string& valueStr() const { return valueStr_; }
    const std::string& descStr() const { return descStr_; }
    double holdTime() const { return holdTime_; }
    void setHoldTime(double seconds) { holdTime_ = seconds; }
    double textHeightMargin() const { return textHeightMargin_; }
    void setTextHeightMargin(double margin) { textHeightMargin_ = margin; }
    const cg::EdgeInsets& textEdgeInsets() const { return textEdgeInsets_; }
    void setTextEdgeInsets(const cg::EdgeInsets& insets) { textEdgeInsets_ = insets; }
    std::shared_ptr<ui::View> sender() const { return sender_.lock(); }

    static constexpr double kTrackingInterval = 0.05;

private:
    // The sender's last finger position in its own coordinates, for the controls that keep one.
    static std::optional<cg::Point> lastTrackingPointOf_(const ui::View* sender);

    bool hiddenFlag_ = true;
    std::shared_ptr<fnd::Timer> timer1_;
    std::shared_ptr<fnd::Timer> timer2_;
    std::shared_ptr<ui::Label> backgroundView_;
    std::shared_ptr<ui::Label> descLabel_;
    std::shared_ptr<ui::Label> valueLabel_;
    std::string valueStr_;
    std::string descStr_;
    double holdTime_ = 0.5;
    double textHeightMargin_ = 0.0;
    std::weak_ptr<ui::View> sender_;
    cg::EdgeInsets textEdgeInsets_;
};
