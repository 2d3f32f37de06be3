#include "SVMedrinVerticalSlider.h"

#include <cmath>

#include "plugin/CParameter.h"

SVMedrinVerticalSlider::SVMedrinVerticalSlider(const cg::Rect& frame) : SVFiskelVerticalSlider(frame) {
    setBackgroundColor(ui::Color::clearColor());
    hiliteView()->setBackgroundColor(sliderColor_);
    thumbView()->setBackgroundColor(thumbColor_);
    // The slice-start line lies between the hilite and the thumb.
    sliceStartIndicator_ = std::make_shared<ui::View>(cg::Rect{0, 2, 1, frame.height() - 4});
    sliceStartIndicator_->setUserInteractionEnabled(false);
    sliceStartIndicator_->setBackgroundColor(sliceIndicatorColor_);
    // Views added later lie on top, so the thumb is taken out and added again after the line.
    thumbView()->removeFromSuperview();
    addSubview(sliceStartIndicator_);
    addSubview(thumbView());
    updateThumbFrame();
}

void SVMedrinVerticalSlider::setSliderColor(const ui::Color& color) {
    sliderColor_ = color;
    hiliteView()->setBackgroundColor(color);
}

void SVMedrinVerticalSlider::setSliceIndicatorColor(const ui::Color& color) {
    sliceIndicatorColor_ = color;
    sliceStartIndicator_->setBackgroundColor(color);
}

void SVMedrinVerticalSlider::setThumbColor(const ui::Color& color) {
    thumbColor_ = color;
    thumbView()->setBackgroundColor(color);
}

void SVMedrinVerticalSlider::setTriggerMode(bool on) {
    triggerMode_ = on;
    hiliteView()->setHidden(on);
    thumbView()->setHidden(on);
}

cg::Rect SVMedrinVerticalSlider::track_() const {
    const cg::Rect b = bounds();
    // A bar 10 points wide keeps a track of 8, but one 4 points wide keeps all 4, since side
    // insets would take half of it.
    if (b.width() > 6 && b.height() > 6)
        return {b.minX() + kMedrinInset, b.minY() + kMedrinInset, b.width() - 2 * kMedrinInset,
                b.height() - 2 * kMedrinInset};
    return {b.minX(), b.minY() + kMedrinInset, b.width(), b.height() - 2 * kMedrinInset};
}

int SVMedrinVerticalSlider::calcurateIntValue(cg::Point point) const {
    const cg::Rect b = bounds();
    // The thumb's height is left out of the travel. For a range of 0 to 127, a point a quarter of
    // the travel below the top gives 95.25, rounded to 95. Bounds no taller than the thumb give
    // the minimum instead of a division by zero or less.
    const double usable = b.height() - kThumbHeight;
    int value = minimumValue();
    if (usable > 0)
        value = int(std::lround((b.maxY() - (point.y + kThumbHeight)) * (maximumValue() - minimumValue()) / usable +
                                minimumValue()));
    return valueTranslation_(value);
}

float SVMedrinVerticalSlider::calculateFlickValue(cg::Point start, cg::Point end) const {
    // The count includes both ends, 128 for 0 to 127, and the new value is passed on as an offset
    // from the minimum.
    const int steps = maximumValue() - minimumValue() + 1;
    const int next = valueTranslation_(value() + (start.y > end.y ? 1 : -1));
    return CParameter::RegulateFromInt(next - minimumValue(), steps, 0);
}

void SVMedrinVerticalSlider::updateThumbFrame() {
    if (sliceStartIndicator_)
        sliceStartIndicator_->setFrame({0, 2, 1, bounds().height() - 4});
    // Empty bounds leave no track to place a thumb on, so the base geometry is skipped.
    if (bounds().isEmpty()) {
        thumbView()->setFrame({});
        hiliteView()->setFrame(bounds());
        return;
    }
    SVFiskelVerticalSlider::updateThumbFrame();
}
