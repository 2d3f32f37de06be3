/*
 * Shows a sample's start, loop and end as draggable lines with handles, over a zoomed and scrolled
 * span. The setters take fractions, which updateSampleValues_() turns into frame numbers and
 * layoutViews() into view frames. A drag runs the other way: touchesMoved() works out a frame
 * number from the touch, derives the fraction from it, lays out again and sends ValueChanged. Hit
 * testing reads the frames of the line views, so it depends on the last layout.
 */
#include "SVTolvarSampleRegionEditView.h"

#include <algorithm>
#include <cmath>

#include "ui/Touch.h"

namespace {

ui::Color regionColor(double alpha) { return ui::Color::colorWithRed(232 / 255.0, 1.0, 164 / 255.0, alpha); }

std::shared_ptr<ui::View> plainView(const ui::Color& color) {
    auto view = std::make_shared<ui::View>(cg::Rect{});
    view->setBackgroundColor(color);
    view->setUserInteractionEnabled(false);
    return view;
}

} // namespace

SVTolvarSampleRegionEditView::SVTolvarSampleRegionEditView(const cg::Rect& frame)
    : ui::Control(frame), lineColor_(regionColor(0.6)), highlightLineColor_(regionColor(1.0)) {
    setBackgroundColor(ui::Color::clearColor());
    setUserInteractionEnabled(true);
    // A drag follows a single line, and the touch handlers read just the first touch of the set.
    setMultipleTouchEnabled(false);
    setClipsToBounds(true);
    highlightView_ = plainView(ui::Color::colorWithRed(132 / 255.0, 146 / 255.0, 118 / 255.0, 0.25));
    playbackLocationLine_ = plainView(highlightLineColor_);
    startLine_ = plainView(lineColor_);
    loopLine_ = plainView(lineColor_);
    endLine_ = plainView(lineColor_);
    const cg::Size handle{kHandleSize, kHandleSize};
    auto makeHandle = [&](std::shared_ptr<ui::View>& view, std::shared_ptr<ui::ImageView>& image, int type) {
        view = std::make_shared<ui::View>(cg::Rect{{0, 0}, handle});
        // The handles take no touches themselves; touchesBegan() compares the point with their
        // frames.
        view->setUserInteractionEnabled(false);
        image = std::make_shared<ui::ImageView>(cg::Rect{{0, 0}, handle});
        image->setImage(createHandleImage(handle, false, type));
        view->addSubview(image);
    };
    makeHandle(startHandle_, startHandleImageView_, 0);
    makeHandle(loopHandle_, loopHandleImageView_, 1);
    makeHandle(endHandle_, endHandleImageView_, 3);
    for (const auto& view : {highlightView_, playbackLocationLine_, startLine_, loopLine_, endLine_, startHandle_,
                             loopHandle_, endHandle_})
        addSubview(view);
    // Nothing is shown until setNumberOfFrames() gets a count other than 0.
    setComponentsHidden_(true);
}

// Draws a right triangle whose square corner depends on `type`: 0 top left, 1 bottom left, 2
// bottom right, 3 top right. The upright side is the one that lies against the line.
std::shared_ptr<ui::Image> SVTolvarSampleRegionEditView::createHandleImage(cg::Size size, bool highlighted, int type) {
    const ui::Color color = regionColor(highlighted ? 1.0 : 0.6);
    return ui::Image::imageWithSize(size, 2.0, false, [=](cg::Context& c) {
        const double w = size.width, h = size.height;
        const cg::Point corners[4][3] = {{{0, 0}, {w, 0}, {0, h}},
                                         {{0, h}, {0, 0}, {w, h}},
                                         {{w, h}, {0, h}, {w, 0}},
                                         {{w, 0}, {0, 0}, {w, h}}};
        const auto& p = corners[std::clamp(type, 0, 3)];
        c.setFillColor(color);
        c.moveToPoint(p[0]);
        c.addLineToPoint(p[1]);
        c.addLineToPoint(p[2]);
        c.closePath();
        c.fillPath();
    });
}

void SVTolvarSampleRegionEditView::layoutSubviews() {
    ui::Control::layoutSubviews();
    layoutViews();
}

// ---- values

void SVTolvarSampleRegionEditView::updateSampleValues_() {
    const auto n = float(numberOfFrames_);
    // Negative products are raised to 0 first, because converting a negative float to an unsigned
    // integer is undefined. Upper limits are not applied here; layoutViews() caps what it draws.
    startSampleValue_ = uint64_t(std::max(0.0f, startValue_ * n));
    lengthSampleValue_ = uint64_t(std::max(0.0f, lengthValue_ * n));
    // The loop is a fraction of the region, not of the sample, so it needs the two values above.
    // With 1000 frames, start 0.25, length 0.5 and loop 0.5 give start 250, length 500 and loop
    // 250 + 250 = 500.
    loopSampleValue_ = uint64_t(std::max(0.0f, loopValue_ * float(lengthSampleValue_) + float(startSampleValue_)));
}

void SVTolvarSampleRegionEditView::setStartValue(float value) {
    // A drag has already stored its fraction, so the same value coming back from a listener ends
    // here and the dragged frame number is not recomputed, which could truncate it to one frame
    // less.
    if (value == startValue_)
        return;
    startValue_ = value;
    updateSampleValues_();
    layoutViews();
}

void SVTolvarSampleRegionEditView::setLoopValue(float value) {
    if (value == loopValue_)
        return;
    loopValue_ = value;
    updateSampleValues_();
    layoutViews();
}

void SVTolvarSampleRegionEditView::setLengthValue(float value) {
    if (value == lengthValue_)
        return;
    lengthValue_ = value;
    updateSampleValues_();
    layoutViews();
}

void SVTolvarSampleRegionEditView::setNumberOfFrames(uint64_t frames) {
    if (frames != numberOfFrames_) {
        numberOfFrames_ = frames;
        updateSampleValues_();
        layoutViews();
    }
    // Outside the test above, so visibility is set even when the count has not changed. A count of
    // 0 makes layoutViews() return early, and hiding the parts keeps their old frames from
    // showing.
    setComponentsHidden_(frames == 0);
}

void SVTolvarSampleRegionEditView::setReverse(bool reverse) {
    if (reverse == reverse_)
        return;
    reverse_ = reverse;
    loopHandleImageView_->setImage(createHandleImage({kHandleSize, kHandleSize}, false, 1));
    layoutViews();
}

void SVTolvarSampleRegionEditView::setZoom(double zoom) {
    zoom = std::clamp(zoom, 1.0, 100.0);
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    layoutViews();
}

void SVTolvarSampleRegionEditView::setScrollOffset(double offset) {
    offset = std::clamp(offset, 0.0, zoom_ * double(numberOfFrames_));
    if (offset == scrollOffset_)
        return;
    scrollOffset_ = offset;
    layoutViews();
}

void SVTolvarSampleRegionEditView::setPlaybackLocationValue(double position) {
    playbackLocationValue_ = position;
    // Moves just the one line; a full layoutViews() would also redraw the three handle images at
    // every step of the playback.
    updatePlaybackLocation_();
}

void SVTolvarSampleRegionEditView::setComponentsHidden_(bool hidden) {
    for (const auto& view : {startLine_, loopLine_, endLine_, startHandle_, loopHandle_, endHandle_, highlightView_})
        view->setHidden(hidden);
}

// ---- layout

void SVTolvarSampleRegionEditView::layoutViews() {
    const cg::Rect b = bounds();
    // N divides every position below, so an empty sample leaves the views where they are.
    if (numberOfFrames_ == 0 || b.width() <= 0)
        return;
    const double W = b.width(), H = b.height(), Z = zoom_;
    const auto N = double(numberOfFrames_);
    const double x0 = b.minX() - scrollOffset_;
    const auto S = double(startSampleValue_), L = double(loopSampleValue_), Len = double(lengthSampleValue_);
    // The whole sample spans Z * W points. In a view 400 wide at zoom 2, 500 of 1000 frames take
    // 400 points.
    const double lw = Z * W * std::min(N, Len) / N;
    const double hs = kHandleSize;
    if (!reverse_) {
        // With those numbers and no scrolling, a start at frame 250 lies at x = 200. The cap at N
        // - 1 keeps the line within the sample.
        const double xs = Z * W * std::min(N - 1, S) / N + x0;
        startLine_->setFrame({xs, b.minY(), kLineWidth, H});
        startHandle_->setFrame({xs + kLineWidth, b.minY(), hs, hs});
        // The end line lies inside the region, its right edge on the region's end. The max keeps
        // xe from falling left of xs in a very short region; the clamp of the loop line below
        // needs its bounds in that order.
        const double xe = std::max(xs + lw - kLineWidth, xs);
        endLine_->setFrame({xe, b.minY(), kLineWidth, H});
        endHandle_->setFrame({xe - hs, b.minY(), hs, hs});
        const double xl = std::clamp(Z * W * std::min(N - 1, L) / N + x0, xs, xe);
        loopLine_->setFrame({xl, b.minY(), kLineWidth, H});
        loopHandle_->setFrame({xl + kLineWidth, b.maxY() - hs, hs, hs});
        // The highlight covers the part from the loop line to the end line; when the two meet, its
        // width stops at 0.
        highlightView_->setFrame({xl + kLineWidth, b.minY(), std::max(0.0, xe - xl - kLineWidth), H});
    } else {
        // Reversed, the sample is mirrored: frame 250 of 1000 is drawn at 749, x = 599.2 in the
        // example above. The lines lie to the left of their positions and the region grows
        // leftwards.
        const double xs = Z * W * double(std::max(float(N - 1 - S), 1.0f)) / N + x0;
        startLine_->setFrame({xs - kLineWidth, b.minY(), kLineWidth, H});
        startHandle_->setFrame({xs - kLineWidth - hs, b.minY(), hs, hs});
        // The min does the work of the max in the forward case: xe is never right of the start
        // line, so the clamp below has ordered bounds.
        const double xe = std::min(xs - kLineWidth, xs - lw);
        endLine_->setFrame({xe, b.minY(), kLineWidth, H});
        endHandle_->setFrame({xe + kLineWidth, b.minY(), hs, hs});
        const double xl =
            std::clamp(Z * W * double(std::max(float(N - 1 - L), 1.0f)) / N + x0 - kLineWidth, xe, xs - kLineWidth);
        loopLine_->setFrame({xl, b.minY(), kLineWidth, H});
        loopHandle_->setFrame({xl - hs, b.maxY() - hs, hs, hs});
        highlightView_->setFrame({xe + kLineWidth, b.minY(), std::max(0.0, xl - xe - kLineWidth), H});
    }
    // The images depend on the direction and on the line being dragged, so each layout draws them
    // anew.
    for (const int64_t line : {kStart, kLoop, kEnd}) {
        const bool lit = trackingLine_ && trackingLineNumber_ == line;
        handleImage_(line)->setImage(createHandleImage({hs, hs}, lit, handleType_(line)));
    }
    // Zoom, scrolling and size move the playback line too.
    updatePlaybackLocation_();
}

// Start and end swap their shapes in reverse, where the handles change to the other side of their
// lines; the upright side thus still touches the line.
int SVTolvarSampleRegionEditView::handleType_(int64_t line) const {
    switch (line) {
    case kStart: return reverse_ ? 3 : 0;
    case kLoop: return reverse_ ? 2 : 1;
    default: return reverse_ ? 0 : 3;
    }
}

void SVTolvarSampleRegionEditView::updatePlaybackLocation_() {
    if (numberOfFrames_ == 0)
        return;
    const cg::Rect b = bounds();
    // The value is a fraction of the whole sample: 0.5 at width 400, zoom 2 and scroll offset 100
    // gives 300 points from the left edge.
    playbackLocationLine_->setFrame(
        {b.minX() - scrollOffset_ + playbackLocationValue_ * b.width() * zoom_, b.minY(), 1, b.height()});
}

// ---- touches

const std::shared_ptr<ui::View>& SVTolvarSampleRegionEditView::lineView_(int64_t line) const {
    // Any number other than kStart and kLoop gives the end line, so callers must rule out kNone
    // first.
    return line == kStart ? startLine_ : line == kLoop ? loopLine_ : endLine_;
}

std::shared_ptr<ui::ImageView> SVTolvarSampleRegionEditView::handleImage_(int64_t line) const {
    return line == kStart ? startHandleImageView_ : line == kLoop ? loopHandleImageView_ : endHandleImageView_;
}

// The touch area of a line: its frame widened by up to kHitWidth on each side, but by no more than
// half the gap to the neighbouring line, so two areas meet without overlapping. A gap of 6 points
// gives each line at most 3 of them; lines that touch or overlap get nothing on that side. The
// outer sides get the full width.
cg::Rect SVTolvarSampleRegionEditView::createAdjustedLineFrame(int64_t line) const {
    if (line != kStart && line != kLoop && line != kEnd)
        return {};
    // Left to right: start, loop, end (forward); end, loop, start (reverse).
    const int64_t order[3] = {reverse_ ? kEnd : kStart, kLoop, reverse_ ? kStart : kEnd};
    const int at = line == kLoop ? 1 : (line == order[0] ? 0 : 2);
    const cg::Rect f = lineView_(line)->frame();
    double left = kHitWidth, right = kHitWidth;
    if (at > 0) {
        const double gap = f.minX() - lineView_(order[at - 1])->frame().maxX();
        left = std::clamp(gap / 2, 0.0, kHitWidth);
    }
    if (at < 2) {
        const double gap = lineView_(order[at + 1])->frame().minX() - f.maxX();
        right = std::clamp(gap / 2, 0.0, kHitWidth);
    }
    return {f.minX() - left, f.minY(), f.width() + left + right, f.height()};
}

// Accepts points near a line and refuses the rest of the view's area.
bool SVTolvarSampleRegionEditView::pointInside(cg::Point point, const ui::Event*) const {
    if (numberOfFrames_ == 0 || isHidden())
        return false;
    for (const int64_t line : {kStart, kLoop, kEnd})
        if (createAdjustedLineFrame(line).contains(point))
            return true;
    return false;
}

void SVTolvarSampleRegionEditView::touchesBegan(const ui::TouchSet& touches, const ui::Event*) {
    trackingLineNumber_ = kNone;
    if (touches.empty() || numberOfFrames_ == 0)
        return;
    const cg::Point p = (*touches.begin())->locationInView(this);
    // The first match wins, so the end comes before the loop and the start. In a region of length
    // 0 the three lines coincide, and taking the end lets the user pull the region open again.
    const std::pair<int64_t, const ui::View*> order[] = {
        {kEnd, endHandle_.get()}, {kLoop, loopHandle_.get()}, {kStart, startHandle_.get()}};
    for (const auto& [line, handle] : order)
        if (createAdjustedLineFrame(line).contains(p) || handle->frame().contains(p)) {
            trackingLineNumber_ = line;
            break;
        }
    // A touch that hits nothing clears the flag, and the later touch calls then do nothing.
    trackingLine_ = trackingLineNumber_ != kNone;
    if (trackingLine_) {
        lineView_(trackingLineNumber_)->setBackgroundColor(highlightLineColor_);
        handleImage_(trackingLineNumber_)
            ->setImage(createHandleImage({kHandleSize, kHandleSize}, true, handleType_(trackingLineNumber_)));
    }
}

void SVTolvarSampleRegionEditView::touchesMoved(const ui::TouchSet& touches, const ui::Event*) {
    if (!trackingLine_ || touches.empty() || numberOfFrames_ == 0)
        return;
    const cg::Rect b = bounds();
    const double span = zoom_ * b.width();
    if (span <= 0)
        return;
    const double x = (*touches.begin())->locationInView(this).x;
    const auto N = float(numberOfFrames_);
    const double along = reverse_ ? b.maxX() - x + scrollOffset_ : x - b.minX() + scrollOffset_;
    // Scaled by N - 1, so that at zoom 1 the far edge gives the last frame. Forward, x = 200 in a
    // view 400 wide at zoom 2 gives 200 * 999 / 800 = 249.75, used as frame 249. The max keeps the
    // unsigned conversions below from getting a negative number.
    const float pos = std::max(float(along * double(N - 1) / span), 0.0f);
    bool changed = false;
    switch (trackingLineNumber_) {
    case kStart:
        // Movement within one frame changes nothing and sends no event. The length is kept, so the
        // end line travels along with the start.
        if (uint64_t(pos) != startSampleValue_) {
            startSampleValue_ = uint64_t(pos);
            startValue_ = float(startSampleValue_) / N;
            changed = true;
        }
        break;
    case kLoop:
        if (uint64_t(pos) != loopSampleValue_) {
            // Held at or after the start, or the unsigned subtraction below would wrap round to a
            // huge number.
            loopSampleValue_ = std::max(uint64_t(pos), startSampleValue_);
            // The inverse of updateSampleValues_(): loop 500 with start 250 and length 500 gives
            // 0.5. An empty region gets 0 instead of a division by zero.
            loopValue_ = lengthSampleValue_ == 0
                             ? 0.0f
                             : float(loopSampleValue_ - startSampleValue_) / float(lengthSampleValue_);
            changed = true;
        }
        break;
    case kEnd: {
        // The end is stored as a length: with the start at 250, position 749 gives 499 frames.
        // Dragging to before the start gives 0, not a negative length.
        const float length = std::clamp(pos - float(startSampleValue_), 0.0f, N);
        lengthSampleValue_ = uint64_t(length);
        lengthValue_ = float(lengthSampleValue_) / N;
        changed = true;
        break;
    }
    default: break;
    }
    if (changed) {
        // Layout comes first, so the views already match the new values when the listeners are
        // called.
        layoutViews();
        sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    }
}

void SVTolvarSampleRegionEditView::touchesEnded(const ui::TouchSet&, const ui::Event*) {
    if (trackingLine_)
        resetTrackingStatus();
}

// A cancelled drag keeps the values it has reached; nothing is restored.
void SVTolvarSampleRegionEditView::touchesCancelled(const ui::TouchSet&, const ui::Event*) {
    if (trackingLine_)
        resetTrackingStatus();
}

void SVTolvarSampleRegionEditView::resetTrackingStatus() {
    for (const auto& line : {startLine_, loopLine_, endLine_})
        line->setBackgroundColor(lineColor_);
    // Cleared before layoutViews(), which reads both fields to pick the handle images; the other
    // way round the handle would stay lit.
    trackingLine_ = false;
    trackingLineNumber_ = kNone;
    layoutViews();
}
