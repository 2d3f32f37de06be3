/*
 * Turns vertical finger travel into a whole-number value and shows that value as one frame cut
 * from a filmstrip. A touch that begins inside records its point and the value at that moment;
 * moves go through changeValue(), and lifting or cancelling ends the tracking. The picture is
 * refreshed separately, when drawRect() finds that the frame index differs from imageIndex_.
 */
#include "ui/ModWheelControl.h"

#include <algorithm>

#include "graphics/Transaction.h"

namespace {

// Runs `change` with implicit layer animations switched off.
template <typename F>
void withoutActions(F&& change)
{
    // Restores the earlier setting rather than false, so a caller that had already disabled
    // actions keeps them disabled.
    const bool previous = ca::Transaction::disableActions();
    ca::Transaction::setDisableActions(true);
    change();
    ca::Transaction::setDisableActions(previous);
}

} // namespace

ModWheelControl::ModWheelControl(const cg::Rect& frame) : VIControl(frame)
{
    setBackgroundColor(ui::Color::clearColor());
    imageLayer_->setFrame(imageRect());
    layer()->addSublayer(imageLayer_);
    setValue(0.0f);
}

void ModWheelControl::changeValue(int value)
{
    const float t = static_cast<float>(value) < minimum_ ? minimum_ : std::min(maximum_, static_cast<float>(value));
    // Compared as whole numbers: with value_ at 63.7, asking for 63 neither stores nor reports
    // anything.
    if (static_cast<int>(t) == static_cast<int>(value_))
        return;
    setValue(static_cast<float>(static_cast<int>(t)));
    sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
}

int64_t ModWheelControl::calcImageValue() const
{
    const auto range = static_cast<int64_t>(maximum_ - minimum_);
    // A range below 1 has been truncated to 0 too, so this also guards the division.
    if (range == 0 || imageResolution_ < 1)
        return 0;
    const int64_t last = imageResolution_ - 1;
    // With a range of 0 to 127 and 64 frames, value 100 gives 100 * 63 / 127, truncated to 49, and
    // so frame 63 - 49 = 14.
    const auto k = static_cast<int64_t>((value_ - minimum_) * static_cast<float>(last) / static_cast<float>(range));
    if (k > last)
        return 0;
    if (k < 0)
        return last;
    return last - k;
}

std::shared_ptr<ui::Image> ModWheelControl::cropImage(int64_t index) const
{
    if (!wheelImage_ || !wheelImage_->cgImage() || imageResolution_ < 1)
        return nullptr;
    const double width = wheelImage_->cgImage()->width();
    const double height = wheelImage_->cgImage()->height();
    const double n = imageResolution_;
    const auto i = static_cast<double>(index);
    cg::Rect frame;
    if (imageSorting_ == 1) {
        const double w = width / n;
        // Reversing counts from the far end: of 128 frames, index 0 is cut from position 127.
        const double j = reverseImageOrder_ ? n - 1 - i : i;
        frame = cg::Rect(w * j, 0, w, height);
    } else {
        const double h = height / n;
        frame = reverseImageOrder_ ? cg::Rect(0, height - h * (i + 1), width, h) : cg::Rect(0, h * i, width, h);
    }
    return wheelImage_->imageByCroppingToRect(frame, 1.0);
}

void ModWheelControl::updateCroppedImage()
{
    const int64_t i = calcImageValue();
    if (i == imageIndex_)
        return;
    const auto image = cropImage(i);
    if (!image)
        return;
    // Stored only after a successful crop, so a missing image is tried again at the next draw. The
    // initial -1 matches no frame, which makes the first draw crop.
    imageIndex_ = i;
    withoutActions([&] { imageLayer_->setContents(image->cgImage()); });
}

void ModWheelControl::layoutSubviews()
{
    VIControl::layoutSubviews();
    withoutActions([&] { imageLayer_->setFrame(imageRect()); });
}

void ModWheelControl::drawRect(cg::Context&, const cg::Rect&) { updateCroppedImage(); }

void ModWheelControl::touchesBegan(const ui::TouchSet& touches, const ui::Event*)
{
    if (touches.empty() || !isEnabled())
        return;
    const cg::Point p = touches.front()->locationInView(this);
    if (!bounds().contains(p))
        return;
    trackingFlag_ = true;
    initialPosition_ = p;
    initialValue_ = static_cast<int>(value_);
    sendActionsForControlEvents(ui::ControlEvents::TouchDown);
}

void ModWheelControl::touchesMoved(const ui::TouchSet& touches, const ui::Event*)
{
    if (!trackingFlag_ || touches.empty())
        return;
    const cg::Point p = touches.front()->locationInView(this);
    const cg::Rect r = imageRect();
    const double h = r.height();
    // A generous area around the wheel: 200 points to either side, a wheel's height above and below.
    const cg::Rect area(r.minX() - 200, r.minY() - h, r.width() + 400, h * 3);
    // Outside the area the value stays put but tracking goes on, so the wheel follows again once
    // the finger returns.
    if (h <= 0 || !area.contains(p))
        return;
    // Measured from the touch-down point, so truncation does not add up over many moves. Upward
    // travel raises the value: 50 points up on a wheel 200 high, range 0 to 127, from 64, gives
    // 95.75 and so 95.
    changeValue(static_cast<int>((initialPosition_.y - p.y) * (maximum_ - minimum_) / h + initialValue_));
}

void ModWheelControl::endTracking_(ui::ControlEvents event)
{
    if (!trackingFlag_)
        return;
    trackingFlag_ = false;
    // The return to the centre reports value-changed before the closing touch event goes out.
    if (revertValueWhenTouchEnded_)
        changeValue(centerValue_);
    sendActionsForControlEvents(event);
}

void ModWheelControl::touchesEnded(const ui::TouchSet&, const ui::Event*)
{
    endTracking_(ui::ControlEvents::TouchUpInside);
}

void ModWheelControl::touchesCancelled(const ui::TouchSet&, const ui::Event*)
{
    endTracking_(ui::ControlEvents::TouchCancel);
}
