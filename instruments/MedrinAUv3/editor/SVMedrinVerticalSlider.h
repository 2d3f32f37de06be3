#pragma once

// The thin bar over one slice of the loop waveform: the shared vertical slider's value
// model and geometry with 1-point insets, a point-to-value mapping over the full bounds,
// a 1-point line marking where the slice starts, and a trigger mode that shows only that
// line. The editor's swipe mediator feeds it points; it takes no touches itself.

#include <memory>

#include "ui/Color.h"
#include "ui/SVFiskelVerticalSlider.h"

class SVMedrinVerticalSlider : public SVFiskelVerticalSlider {
public:
    static constexpr double kMedrinInset = 1.0;

    explicit SVMedrinVerticalSlider(const cg::Rect& frame);

    void setSliderColor(const ui::Color& color);
    void setSliceIndicatorColor(const ui::Color& color);
    void setThumbColor(const ui::Color& color);
    const ui::Color& sliderColor() const { return sliderColor_; }
    bool triggerMode() const { return triggerMode_; }
    void setTriggerMode(bool on);

    // The bar's height over the whole bounds: the top gives the maximum.
    int calcurateIntValue(cg::Point point) const override;
    // One step from the current value: up when the finger moved up.
    float calculateFlickValue(cg::Point start, cg::Point end) const;

    void updateThumbFrame() override;
    const std::shared_ptr<ui::View>& sliceStartIndicator() const { return sliceStartIndicator_; }

protected:
    cg::Rect track_() const override;
    bool trackFits_() const override { return true; }

private:
    bool triggerMode_ = false;
    ui::Color sliderColor_ = ui::Color::clearColor();
    ui::Color sliceIndicatorColor_ = ui::Color::clearColor();
    ui::Color thumbColor_ = ui::Color::clearColor();
    std::shared_ptr<ui::View> sliceStartIndicator_;
};
