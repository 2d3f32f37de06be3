/*
 * Turns linear gains into a falling peak in dB and shows it as a column of lit blocks. Each gain
 * passes through calcLevel, the decay in setGain and the clamp to the scale, and a changed level
 * then makes updateFrame resize the mask. The outer meter view forwards its gains and its size to
 * one indicator, which holds the state. A resize keeps the level and recomputes the mask from the
 * new height.
 */
#include "SVEltrumVerticalLevelMeter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/Image.h"
#include "ui/SVImageDistributor.h"

namespace {

std::shared_ptr<ui::ImageView> meterImage(const char* name, const cg::Rect& bounds) {
    auto view = std::make_shared<ui::ImageView>(bounds);
    view->setImage(ui::Image::imageNamed(name, SVExtensionImageLocator::bundle()));
    view->setBackgroundColor(ui::Color::blackColor());
    view->setUserInteractionEnabled(false);
    return view;
}

} // namespace

SVEltrumVerticalLevelMeterIndicatorView::SVEltrumVerticalLevelMeterIndicatorView(const cg::Rect& frame,
                                                                                 int numberOfBlocks)
    : ui::View(frame), numOfBlocks_(numberOfBlocks) {
    setBackgroundColor(ui::Color::clearColor());
    setUserInteractionEnabled(false);
    setClipsToBounds(true);
    onView_ = meterImage("Eltrum_LevelMeter_On", bounds());
    addSubview(onView_);
    dummyView_ = std::make_shared<ui::View>(bounds());
    dummyView_->setBackgroundColor(ui::Color::clearColor());
    dummyView_->setClipsToBounds(true);
    dummyView_->setUserInteractionEnabled(false);
    addSubview(dummyView_);
    offView_ = meterImage("Eltrum_LevelMeter_Off", bounds());
    dummyView_->addSubview(offView_);
    updateFrame();
}

// Gain 1 gives 0 dB and gain 0.5 about -6 dB. Zero and negative gains skip the logarithm and give
// minus infinity, which can never lift the peak.
float SVEltrumVerticalLevelMeterIndicatorView::calcLevel(float gain) {
    return gain > 0 ? 20.0f * std::log10(gain) : -std::numeric_limits<float>::infinity();
}

void SVEltrumVerticalLevelMeterIndicatorView::setGain(float gain, double interval) {
    const float db = calcLevel(gain);
    // The peak falls at the decay rate, past a lower input if need be; a higher input lifts
    // it at once. Above the scale it stays unclamped, so a loud hit holds the top longer.
    if (prevLevel_ >= db)
        prevLevel_ = float(double(prevLevel_) - double(decay_) * interval);
    else
        prevLevel_ = db;
    const float shown = prevLevel_ < minimum_ ? minimum_ : std::min(prevLevel_, maximum_);
    if (shown != level_) {
        level_ = shown;
        updateFrame();
    }
}

void SVEltrumVerticalLevelMeterIndicatorView::reset() {
    prevLevel_ = level_ = minimum_;
    updateFrame();
}

// A block lights as soon as the level passes its lower edge, so -27 dB, 55 percent up the scale,
// lights 6 of 10. The comparison is strict: -60 dB lights none, and levels above 0 dB stop at the
// block count.
int SVEltrumVerticalLevelMeterIndicatorView::countBlock(float x) const {
    if (x < minimum_ || numOfBlocks_ <= 0)
        return 0;
    const double height = bounds().height();
    const double block = height / numOfBlocks_;
    const double lit = height * (x - minimum_) / (maximum_ - minimum_);
    int count = 0;
    for (int i = 0; i < numOfBlocks_; ++i)
        if (lit > i * block)
            ++count;
    return count;
}

void SVEltrumVerticalLevelMeterIndicatorView::updateFrame() {
    const int blocks = countBlock(level_);
    const cg::Rect b = bounds();
    if (blocks <= 0) {
        dummyView_->setFrame(b);
        dummyView_->setHidden(false);
        return;
    }
    // The blocks leave a margin of 2 points at the top and bottom. In a height of 134 each of 10
    // blocks takes 13 points, so 6 lit blocks put the mask's lower edge at 132 - 78 = 54.
    const cg::Rect r{b.minX(), b.minY() + 2, b.width(), b.height() - 4};
    const double h = r.height() / numOfBlocks_;
    const double edge = r.maxY() - h * std::min(numOfBlocks_, blocks);
    if (edge > 0) {
        dummyView_->setFrame({0, 0, b.width(), edge});
        dummyView_->setHidden(false);
    } else {
        dummyView_->setHidden(true);
    }
}

void SVEltrumVerticalLevelMeterIndicatorView::setFrame(const cg::Rect& frame) {
    if (frame == this->frame())
        return;
    ui::View::setFrame(frame);
    if (!offView_)
        return;
    // The off picture is made last, so once it exists the other two views do too. Both pictures
    // keep the full size; only the mask around the off picture shrinks.
    offView_->setFrame(bounds());
    onView_->setFrame(bounds());
    dummyView_->setFrame(bounds());
    updateFrame();
    onView_->setNeedsDisplay();
    offView_->setNeedsDisplay();
}

SVEltrumVerticalLevelMeter::SVEltrumVerticalLevelMeter(const cg::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clearColor());
    setUserInteractionEnabled(false);
    setClipsToBounds(true);
    meter_ = std::make_shared<SVEltrumVerticalLevelMeterIndicatorView>(bounds(), kBlocks);
    addSubview(meter_);
}

void SVEltrumVerticalLevelMeter::setFrame(const cg::Rect& frame) {
    ui::View::setFrame(frame);
    // The indicator follows the meter's size.
    if (meter_)
        meter_->setFrame(bounds());
}
