#pragma once

// The Fiskel bar control: a vertical strip holding an integer between a minimum and a
// maximum, drawn as a 2-point thumb line over a highlight bar that grows from the centre
// value. Dragging sets the value from the finger's height once the touch is older than
// the flick interval; a quick vertical flick steps it by one. Two to five positions turn
// it into a selector that lights one cell per position. Sliders of other instruments
// derive from it and change the track's insets and the point-to-value mapping.

#include <memory>

#include "graphics/Geometry.h"
#include "ui/Control.h"
#include "ui/View.h"

class SVFiskelVerticalSlider : public ui::Control {
public:
    static constexpr double kInset = 3.0;
    static constexpr double kThumbHeight = 2.0;

    explicit SVFiskelVerticalSlider(const cg::Rect& frame);

    int value() const { return intValue_; }
    void setValue(int value);
    int minimumValue() const { return minimumValue_; }
    void setMinimumValue(int value);
    int maximumValue() const { return maximumValue_; }
    void setMaximumValue(int value);
    int centerValue() const { return centerValue_; }
    void setCenterValue(int value) { centerValue_ = value; }

    float floatValue() const;
    void setFloatValue(float value);
    void setFloatValue(float value, int minimum, int maximum, bool animated);
    // Sets the value during a touch and reports it; true when it changed.
    bool changeValueWhileTracking(int value);

    virtual int calcurateIntValue(cg::Point point) const;
    float calcurateFloatValue(cg::Point point) const;

    bool isTracking() const override { return tracking_; }
    bool isEditable() const { return minimumValue_ < maximumValue_; }
    bool isSelectorMode() const;
    double thumbHeight() const { return kThumbHeight; }
    cg::Rect thumbRect() const { return thumbRect(tracking_ ? trackingIntValue_ : intValue_); }
    cg::Rect thumbRect(int value) const;
    double thumbAlpha() const;
    cg::Rect hiliteRect() const { return hiliteRect(tracking_ ? trackingIntValue_ : intValue_); }
    cg::Rect hiliteRect(int value) const;
    virtual void updateThumbFrame();

    void setFrame(const cg::Rect& frame) override;

    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

    const std::shared_ptr<ui::View>& thumbView() const { return thumbView_; }
    const std::shared_ptr<ui::View>& hiliteView() const { return hiliteView_; }

protected:
    int valueTranslation_(int value) const;
    // The area the thumb moves in: the bounds inset on every side.
    virtual cg::Rect track_() const;
    // Whether the bounds leave room for a thumb at all.
    virtual bool trackFits_() const;

private:

    int intValue_ = 0;
    int trackingIntValue_ = 0;
    bool tracking_ = false;
    double flickInterval_ = 0.12;
    double flickDelta_ = 10.0;
    int minimumValue_ = 0;
    int maximumValue_ = 0;
    int centerValue_ = 0;
    int initialIntValue_ = 0;
    cg::Point initialPosition_;
    double initialTimestamp_ = 0.0;
    std::shared_ptr<ui::View> thumbView_;
    std::shared_ptr<ui::View> hiliteView_;
};
