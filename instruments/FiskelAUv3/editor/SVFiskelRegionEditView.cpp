/*
 * Shows region boundaries as draggable markers over a span of sample frames and lights up regions
 * on request. The boundary list and the frame count are the state; layoutViews turns them into
 * view positions and is run again after each change to either. A drag starts in touchesBegan,
 * which picks a marker, and continues in touchesMoved, which rewrites that one boundary between
 * its neighbours and sends ValueChanged. Highlighting works on the same views but through alpha
 * and the hidden flag, so it needs a layout to have built them first.
 */
#include "SVFiskelRegionEditView.h"

#include <algorithm>
#include <cmath>

#include "ui/Touch.h"

namespace {

const ui::Color kKeyColor{99 / 255.0, 213 / 255.0, 188 / 255.0, 1};

const int kPalette[8][3] = {{106, 236, 235}, {247, 200, 104}, {84, 193, 228},  {185, 111, 204},
                            {224, 224, 224}, {246, 235, 112}, {216, 236, 129}, {236, 85, 86}};

} // namespace

SVFiskelRegionEditView::SVFiskelRegionEditView(const cg::Rect& frame, std::shared_ptr<ui::Image> markerImage)
    : ui::Control(frame), markerImage_(std::move(markerImage)) {
    setBackgroundColor(ui::Color::clearColor());
    setOpaque(false);
    setUserInteractionEnabled(true);
    setMultipleTouchEnabled(false);
    backView_ = std::make_shared<ui::View>(calcBackFrame());
    backView_->setBackgroundColor(ui::Color(0, 0, 0, 0.4));
    backView_->setUserInteractionEnabled(false);
    backView_->layer()->setBorderWidth(1);
    backView_->layer()->setBorderColor({47 / 255.0, 215 / 255.0, 189 / 255.0, 1});
    addSubview(backView_);
}

double SVFiskelRegionEditView::markerHeight_() const { return markerImage_ ? markerImage_->size().height : 0; }
double SVFiskelRegionEditView::markerWidth_() const { return markerImage_ ? markerImage_->size().width : 0; }

cg::Rect SVFiskelRegionEditView::calcBackFrame() const {
    const cg::Rect b = bounds();
    return {b.minX(), b.minY(), b.width(), b.height() + 1 - markerHeight_()};
}

void SVFiskelRegionEditView::setNumberOfFrames(uint64_t frames) {
    if (frames == numberOfFrames_)
        return;
    numberOfFrames_ = frames;
    layoutViews();
}

// Expects ascending frame numbers below the frame count. Layout takes region widths as differences
// of neighbours, and dragging takes its limits from them; nothing here sorts or checks the list.
void SVFiskelRegionEditView::setValues(std::vector<uint64_t> values) {
    values_ = std::move(values);
    layoutViews();
}

// The touch handlers test enableEdit_, so it is kept in step with the base state. Disabling during
// a drag stops further moves, while touchesEnded still clears the drag.
void SVFiskelRegionEditView::setEnabled(bool enabled) {
    enableEdit_ = enabled;
    ui::Control::setEnabled(enabled);
}

ui::Color SVFiskelRegionEditView::retrieveHighlightColor(int region) {
    if (region < 0 || region > 15)
        return ui::Color::clearColor();
    // Two neighbouring regions share a colour: 6 and 7 both use palette row 3.
    const int* rgb = kPalette[region / 2];
    return {rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0, 0.7};
}

// Scales the colour but not the alpha. At level 2 a component of 106 becomes 212, and one of 236
// stops at full.
ui::Color SVFiskelRegionEditView::calcColor(const ui::Color& color, double level) {
    return {std::clamp(color.red() * level, 0.0, 1.0), std::clamp(color.green() * level, 0.0, 1.0),
            std::clamp(color.blue() * level, 0.0, 1.0), color.alpha()};
}

// The views must leave the superview before the lists are cleared, as the lists are how they are
// found again.
void SVFiskelRegionEditView::removeAllLines() {
    for (auto* list : {&lineViews_, &regionViews_, &addressViews_})
        for (const auto& v : *list)
            v->removeFromSuperview();
    for (const auto& v : markerViews_)
        v->removeFromSuperview();
    lineViews_.clear();
    regionViews_.clear();
    addressViews_.clear();
    markerViews_.clear();
}

void SVFiskelRegionEditView::layoutSubviews() {
    ui::Control::layoutSubviews();
    backView_->setFrame(calcBackFrame());
    layoutViews();
}

void SVFiskelRegionEditView::layoutViews() {
    const uint64_t n = numberOfFrames_;
    // Positions divide by n - 1, which would be zero for one frame and wrap around for none.
    if (n < 2) {
        removeAllLines();
        return;
    }
    const cg::Rect b = bounds();
    const double mh = markerHeight_();
    const double mw = markerWidth_();
    const size_t count = values_.size();
    // N boundaries make N + 1 regions. Views are rebuilt only when that count changes, so a drag
    // just moves frames and leaves highlights as they are. The separate loops set the stacking:
    // regions lowest, then address lines, boundary lines and markers.
    if (count != lineViews_.size() || regionViews_.size() != count + 1) {
        removeAllLines();
        for (size_t k = 0; k <= count; ++k) {
            auto region = std::make_shared<ui::View>(cg::Rect{});
            region->setUserInteractionEnabled(false);
            region->setHidden(true);
            // Layout unhides the region, but it stays invisible until setHighlightRegion raises
            // its alpha.
            region->setAlpha(0);
            regionViews_.push_back(region);
            addSubview(region);
        }
        for (size_t k = 0; k <= count; ++k) {
            auto address = std::make_shared<ui::View>(cg::Rect{});
            address->setUserInteractionEnabled(false);
            address->setHidden(true);
            address->setBackgroundColor(calcColor(retrieveHighlightColor(int(k)), 2));
            addressViews_.push_back(address);
            addSubview(address);
        }
        for (size_t k = 0; k < count; ++k) {
            auto line = std::make_shared<ui::View>(cg::Rect{});
            line->setUserInteractionEnabled(false);
            line->setHidden(true);
            lineViews_.push_back(line);
            addSubview(line);
        }
        for (size_t k = 0; k < count; ++k) {
            auto marker = std::make_shared<ui::ImageView>(markerImage_);
            marker->setUserInteractionEnabled(false);
            marker->setHidden(true);
            markerViews_.push_back(marker);
            addSubview(marker);
        }
    }
    double previous = b.minX();
    for (size_t i = 0; i < count; ++i) {
        // Dividing by n - 1 puts the last frame on the right edge. With a width of 300 and 1001
        // frames, frame 500 lands at 150 and frame 1000 at 300.
        const double x = std::trunc(b.width() * double(values_[i]) / double(n - 1) + b.minX());
        const bool dragged = trackingLine_ && trackingLineNumber_ == int64_t(i);
        lineViews_[i]->setFrame({x, b.minY(), 1, b.height() - mh});
        lineViews_[i]->setBackgroundColor(dragged ? ui::Color::whiteColor() : kKeyColor);
        lineViews_[i]->setHidden(false);
        markerViews_[i]->setFrame({x - std::trunc(mw / 2), b.minY() + b.height() - mh, mw, mh});
        markerViews_[i]->setHighlighted(dragged);
        markerViews_[i]->setHidden(false);
        regionViews_[i]->setFrame({previous, b.minY(), x - previous, b.height() - mh});
        regionViews_[i]->setBackgroundColor(retrieveHighlightColor(int(i)));
        regionViews_[i]->setHidden(false);
        previous = x;
    }
    // The last region has no boundary of its own and runs to the right edge. With an empty list it
    // covers the full width.
    regionViews_[count]->setFrame({previous, b.minY(), b.maxX() - previous, b.height() - mh});
    regionViews_[count]->setBackgroundColor(retrieveHighlightColor(int(count)));
    regionViews_[count]->setHidden(false);
}

// The position is a fraction of the whole view, not of the region: 0.25 in a width of 400 puts the
// address line at 100.
void SVFiskelRegionEditView::setHighlightRegion(int region, bool on, float position) {
    if (region < 0)
        return;
    const auto k = size_t(region);
    if (k < regionViews_.size()) {
        const auto& view = regionViews_[k];
        if (on) {
            if (view->alpha() != 0.6)
                view->setAlpha(0.6);
        } else if (view->alpha() != 0) {
            // Only a region that is still visible starts a fade. The block holds its own reference
            // to the view, so a rebuild during the half second can't destroy it.
            ui::View::animateWithDuration(0.5, 0, ui::AnimationOptions::CurveEaseOut, [view] { view->setAlpha(0); });
        }
    }
    if (k < addressViews_.size()) {
        const cg::Rect b = bounds();
        if (on)
            addressViews_[k]->setFrame({b.minX() + b.width() * position, b.minY(), 1, b.height() - markerHeight_()});
        addressViews_[k]->setHidden(!on);
    }
}

void SVFiskelRegionEditView::touchesBegan(const ui::TouchSet& touches, const ui::Event*) {
    if (!enableEdit_ || numberOfFrames_ <= 1 || touches.empty())
        return;
    trackingLine_ = false;
    trackingLineNumber_ = -1;
    const cg::Point p = touches.front()->locationInView(this);
    const cg::Rect b = bounds();
    if (!b.contains(p) || values_.empty())
        return;
    const double span = double(numberOfFrames_ - 1);
    for (size_t i = 0; i < values_.size(); ++i) {
        // Each boundary can be grabbed 20 units to either side over the full height. Where zones
        // overlap the lower index wins: with boundaries at 100 and 110, a touch at 115 takes the
        // first.
        const cg::Rect grab{b.minX() - 20 + b.width() * double(values_[i]) / span, b.minY(), 40, b.height()};
        if (grab.contains(p)) {
            trackingLineNumber_ = int64_t(i);
            trackingLine_ = true;
            return;
        }
    }
}

void SVFiskelRegionEditView::touchesMoved(const ui::TouchSet& touches, const ui::Event*) {
    const uint64_t n = numberOfFrames_;
    // The index is checked against the list again because setValues can shorten it in the middle
    // of a drag.
    if (!trackingLine_ || !enableEdit_ || n <= 1 || touches.empty() || trackingLineNumber_ < 0 ||
        size_t(trackingLineNumber_) >= values_.size())
        return;
    const cg::Rect b = bounds();
    if (b.width() <= 0)
        return;
    const auto i = size_t(trackingLineNumber_);
    const double a = (touches.front()->locationInView(this).x - b.minX()) * double(n - 1) / b.width();
    // Boundaries keep at least one frame between them: with 100, 500 and 900 in 1000 frames, the
    // middle one moves from 101 to 899. The test for >= 1 keeps the unsigned subtraction from
    // wrapping at zero.
    const uint64_t lo = i == 0 ? 0 : std::min(values_[i - 1] + 1, n - 1);
    uint64_t hi = n - 1;
    if (i + 1 < values_.size() && values_[i + 1] >= 1)
        hi = std::min(hi, values_[i + 1] - 1);
    // A touch left of the view makes a negative, so it is compared as a double before the
    // conversion to unsigned.
    const uint64_t value = a < double(lo) ? lo : uint64_t(std::min(a, double(hi)));
    if (value == values_[i])
        return;
    values_[i] = value;
    layoutViews();
    // Sent after the value and the views are up to date, and only when the frame number really
    // changed.
    sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
}

void SVFiskelRegionEditView::touchesEnded(const ui::TouchSet&, const ui::Event*) {
    if (!trackingLine_)
        return;
    // Cleared before the layout, which then paints the line in the key colour again.
    trackingLine_ = false;
    layoutViews();
}

// A cancelled drag keeps the last position; the earlier value isn't restored.
void SVFiskelRegionEditView::touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) {
    touchesEnded(touches, event);
}
