/*
 * Shows a stepped value as one frame of a picture series and turns touches into new steps. A value
 * change only requests a redraw; the draw then maps the step to a frame, fetches it and hands it
 * to a separate image layer. Touch-down records the finger's region, and later moves go to linear
 * or rotary tracking according to the shared preference. The picture name and frame count should
 * be set before the frame bounds, since naming resets them.
 */
#include "ui/SVOptSliderButton.h"

#include <algorithm>
#include <cmath>

#include "foundation/Containers.h"
#include "foundation/Data.h"
#include "foundation/FileManager.h"
#include "graphics/Transaction.h"
#include "plugin/CParameter.h"
#include "ui/SMKnobPreference.h"

namespace {

// Layer changes without implicit animation.
template <class F> void withoutActions(F&& change)
{
    // The transaction limits the switched-off animations to this one change.
    ca::Transaction::begin();
    ca::Transaction::setDisableActions(true);
    change();
    ca::Transaction::commit();
}

// Works character by character, so the ampersands it inserts are not escaped again: a<b becomes
// a&lt;b.
std::string escapeJsonTemplateText(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#x27;"; break;
        case '>': out += "&gt;"; break;
        case '<': out += "&lt;"; break;
        default: out += c;
        }
    }
    return out;
}

// The search resumes behind the inserted text, so a replacement that contains the pattern cannot
// loop. The pattern must not be empty, as an empty one would match forever.
void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

const char* const kContentsTemplate = R"({
  "images" : [
    {
      "idiom" : "universal",
      "filename" : "#{file1x}",
      "scale" : "1x"
    },
    {
      "idiom" : "universal",
      "filename" : "#{file2x}",
      "scale" : "2x"
    },
    {
      "idiom" : "universal",
      "scale" : "3x"
    }
  ],
  "info" : {
    "version" : 1,
    "author" : "xcode"
  }
}
)";

} // namespace

SVOptSliderButton::SVOptSliderButton(const cg::Rect& frame) : SVStepKnob(frame)
{
    maximum_ = 1.0f;
    setBackgroundColor(ui::Color::clearColor());
    layer()->addSublayer(imageLayer_);
    setImageLayerFrame_();
}

// Opens the bounds to the full series, so narrower bounds must be set afterwards. Nothing is
// loaded here; that waits for a draw.
void SVOptSliderButton::setAnimatingImagesName(const std::string& name, int64_t resolution, const fnd::Bundle* bundle)
{
    imageResolution_ = resolution;
    imageBoundMin_ = 0;
    imageBoundMax_ = resolution - 1;
    imageName_ = name;
    bundle_ = bundle;
}

void SVOptSliderButton::setValue(float value)
{
    // The step is computed before the redraw request, because the frame is chosen from intValue_
    // and not from the float.
    intValue_ = CParameter::QuantizeToInt(value, steps_(), 0);
    value_ = value;
    redraw();
}

void SVOptSliderButton::setImageBoundMin(int64_t bound)
{
    // With 128 frames, 200 becomes 127 and -5 becomes 0. Zero is applied last, so even a
    // resolution of 0 gives no negative bound.
    imageBoundMin_ = std::max<int64_t>(std::min(bound, imageResolution_ - 1), 0);
}

void SVOptSliderButton::setImageBoundMax(int64_t bound)
{
    imageBoundMax_ = std::max<int64_t>(std::min(bound, imageResolution_ - 1), 0);
}

// Returns the step a flick leads to, or the current one if the gesture took too long or covered 10
// points or less. The result is not limited to the scale here.
int64_t SVOptSliderButton::deltaFlickAction(const ui::Touch& touch, const ui::Event& event) const
{
    const int64_t v = intValue_;
    if (event.timestamp() - initialTime_ >= kFlickWindow)
        return v;
    const cg::Point p = touch.locationInView(this);
    const auto dx = static_cast<float>(p.x - initialPosition_.x);
    // View coordinates grow downwards, so the subtraction is turned round to make an upward flick
    // positive.
    const auto dy = static_cast<float>(initialPosition_.y - p.y);
    if (dx * dx + dy * dy <= 100.0f)
        return v;
    if (std::fabs(dx) > std::fabs(dy))
        return dx > 0 ? v + 1 : v - 1;
    // A vertical flick moves by 10 on a range of 200 or more; a sideways one moves by 1 on any
    // range.
    const int64_t step = maximum_ - minimum_ < 200.0f ? 1 : 10;
    return dy > 0 ? v + step : v - step;
}

// Few steps get 30 degrees for each gap between neighbours, so 3 steps span 60 and 6 span 150.
// Other counts use the adjustable angle_.
float SVOptSliderButton::knobAngle(int64_t steps) const
{
    switch (steps) {
    case 3: return 60.0f;
    case 4: return 90.0f;
    case 5: return 120.0f;
    case 6: return 150.0f;
    default: return angle_;
    }
}

// Numbers the regions around the scale's ends: 0 and 1 are lower left and lower right, 2 and 3
// upper left and upper right. 4 is the half opposite the ends, which topZeroMode_ moves from the
// bottom to the top.
int SVOptSliderButton::getFingerPosition(cg::Point p) const
{
    const cg::Point c = calcCenterPoint();
    if (!topZeroMode_) {
        if (p.y <= c.y)
            return 4;
        return p.x < c.x ? 0 : 1;
    }
    if (p.y > c.y)
        return 4;
    return p.x < c.x ? 2 : 3;
}

cg::Rect SVOptSliderButton::calcKnobsDeadRect() const
{
    const double side = bounds().width() * 0.5;
    const cg::Point c = calcCenterPoint();
    return {c.x - side * 0.5, c.y - side * 0.5, side, side};
}

bool SVOptSliderButton::inKnobsDeadBand(cg::Point p) const
{
    const cg::Rect dead = calcKnobsDeadRect();
    const cg::Point c = calcCenterPoint();
    // The square is centred on the knob, so this is half its side: a width of 80 gives a radius of
    // 20.
    const double radius = std::hypot(dead.maxX() - c.x, dead.midY() - c.y);
    return std::hypot(p.x - c.x, p.y - c.y) < radius;
}

// Near the centre a tiny movement would swing the angle widely, so such points are ignored.
// Elsewhere the finger's direction sets the step directly, except when it jumps across the gap
// between the scale's ends.
void SVOptSliderButton::knobTrackingWithOneFingerTouch(const ui::Touch& touch, const ui::Event&)
{
    const cg::Point p = touch.locationInView(this);
    const cg::Point c = calcCenterPoint();
    if (inKnobsDeadBand(p))
        return;
    const int f = getFingerPosition(p);
    const int q = previousFingerPosition_;
    if (f != q) {
        const int low = topZeroMode_ ? 3 : 0;  // region the low end of the scale ends in
        const int high = topZeroMode_ ? 2 : 1; // region the high end of the scale ends in
        // previousFingerPosition_ is left alone on a pin, so the knob stays at its end until the
        // finger comes back or reaches the opposite half. Without this the value would leap from
        // one end to the other.
        if (q == low && f == high) {
            changeValue(0);
            return;
        }
        if (q == high && f == low) {
            changeValue(knobResolution_ - 1);
            return;
        }
        if (q == 4 || ((q == low || q == high) && f == 4))
            previousFingerPosition_ = f;
    }
    // After the wrap the angle runs clockwise from the bottom: left is 0, top 90, right 180, and
    // the bottom is where -90 meets 270.
    float a = static_cast<float>(std::atan2(p.y - c.y, p.x - c.x) * 57.29578121995553) + 180.0f;
    if (a > 270.0f)
        a -= 360.0f;
    float sweep = 360.0f;
    float e = 0.0f;
    if (!topZeroMode_) {
        sweep = calculateKnobAngle();
        // Centres the sweep on the top: at 300 degrees, a = 90 gives e = 150, the middle, and a =
        // -60 gives 0.
        e = a - 90.0f + sweep * 0.5f;
    } else {
        e = a + 90.0f;
        // Moves the origin to the top, still clockwise: right gives 90, bottom 180, left 270.
        e = e > 180.0f ? e - 180.0f : e + 180.0f;
    }
    float v = (maximum_ - minimum_) * e / sweep + minimum_;
    // A sweep of zero can produce 0/0, and clamp would let NaN through to the integer cast.
    if (std::isnan(v))
        v = minimum_;
    v = std::clamp(v, minimum_, maximum_);
    // The fraction is cut off: on a range of 0 to 1 with 128 steps, 0.5 * 127 = 63.5 selects step
    // 63.
    changeValue(static_cast<int64_t>(v * static_cast<float>(knobResolution_ - 1)));
}

int64_t SVOptSliderButton::calculateImageValue() const
{
    // Spreads the steps over the bounded frames: bounds 0 and 127 with step 5 of 11 give 127 * 5 /
    // 10 = 63.5, so frame 63.
    const float i = static_cast<float>(imageBoundMax_ - imageBoundMin_) * static_cast<float>(intValue_) /
                        static_cast<float>(knobResolution_ - 1) +
                    static_cast<float>(imageBoundMin_);
    // The bounds are set independently and may cross; the inner max keeps clamp's limits in order,
    // and the lower bound then wins.
    return std::clamp<int64_t>(static_cast<int64_t>(i), imageBoundMin_, std::max(imageBoundMin_, imageBoundMax_));
}

std::shared_ptr<ui::Image> SVOptSliderButton::getImage(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    return ui::Image::imageNamed(name, bundle_);
}

std::shared_ptr<ui::Image> SVOptSliderButton::slice(int64_t index, const std::shared_ptr<ui::Image>& image) const
{
    if (!image || !image->cgImage())
        return nullptr;
    // Works in pixels: a strip 12800 high with 128 frames has frames of 100, and frame 3 starts at
    // 300. A strip with fewer rows than frames gives 0 and no picture.
    const int64_t h = imageResolution_ > 0 ? image->cgImage()->height() / imageResolution_ : 0;
    if (h <= 0)
        return nullptr;
    return image->imageByCroppingToRect(
        cg::Rect(0, static_cast<double>(h * index), image->cgImage()->width(), static_cast<double>(h)), 1.0);
}

std::shared_ptr<ui::Image> SVOptSliderButton::cropImage(int64_t index)
{
    // Once the strip is loaded it serves all later frames and single images are no longer looked
    // up. For "knob" and index 5 the names tried are "knob/knob_5", "knob_5" and then "knob".
    if (!allImages_) {
        // Single frame images take precedence over the strip.
        const std::string frameName = imageName_ + "_" + std::to_string(index);
        if (auto frame = getImage(imageName_ + "/" + frameName))
            return frame;
        if (auto frame = getImage(frameName))
            return frame;
        allImages_ = getImage(imageName_);
    }
    return allImages_ ? slice(index, allImages_) : nullptr;
}

void SVOptSliderButton::updateCroppedImage()
{
    const int64_t i = calculateImageValue();
    // imageIndex_ starts at -1, which no frame has, so the first draw always fetches one.
    if (i == imageIndex_)
        return;
    auto image = cropImage(i);
    if (!image)
        return;
    // Recorded only on success, so a missing frame is tried again at the next draw and the old
    // picture stays.
    imageIndex_ = i;
    withoutActions([&] { imageLayer_->setContents(image->cgImage()); });
}

void SVOptSliderButton::setImageLayerFrame_()
{
    withoutActions([&] { imageLayer_->setFrame(imageRectForInsets(bounds(), imageEdgeInsets_)); });
}

void SVOptSliderButton::setImageEdgeInsets(const cg::EdgeInsets& insets)
{
    imageEdgeInsets_ = insets;
    setImageLayerFrame_();
}

void SVOptSliderButton::setEnabled(bool enabled)
{
    VIControl::setEnabled(enabled);
    withoutActions([&] { imageLayer_->setOpacity(enabled ? 1.0 : 0.7); });
}

void SVOptSliderButton::layoutSubviews()
{
    VIControl::layoutSubviews();
    setImageLayerFrame_();
}

// Paints nothing into the context; the draw pass is just the moment to swap the layer's contents,
// so several value changes before it cost one fetch.
void SVOptSliderButton::drawRect(cg::Context&, const cg::Rect&) { updateCroppedImage(); }

void SVOptSliderButton::touchesBegan(const ui::TouchSet& touches, const ui::Event* event)
{
    if (touches.empty() || !event)
        return;
    const cg::Point p = touches.front()->locationInView(this);
    // The starting region is what the first rotary move is compared with to detect a jump across
    // the gap.
    previousFingerPosition_ = getFingerPosition(p);
    beginTracking_(p, event->timestamp());
}

void SVOptSliderButton::touchesMoved(const ui::TouchSet& touches, const ui::Event* event)
{
    if (!trackingKnob_ || touches.empty() || !event)
        return;
    const ui::Touch& touch = *touches.front();
    if (!trackMove_(touch.locationInView(this), event->timestamp(), true))
        return;
    // Read on each move, so a changed preference takes effect even during a drag.
    switch (SMKnobPreference::sharedInstance().defaultKnobMode()) {
    case UIKnobModeLinear:
        linearTrackingWithTouches(touch, *event);
        break;
    case UIKnobModeRotary:
        knobTrackingWithOneFingerTouch(touch, *event);
        break;
    default:
        break;
    }
}

void SVOptSliderButton::generateSlicedImages()
{
    allImages_ = getImage(imageName_);
    if (!allImages_)
        return;
    auto& files = fnd::FileManager::defaultManager();
    const std::string folder = fnd::Containers::documents() + "/" + imageName_;
    // An existing folder ends the export, so earlier files are not overwritten.
    if (files.fileExists(folder) || !files.createDirectory(folder, true))
        return;
    for (int64_t i = 0; i < imageResolution_; ++i) {
        auto frame = slice(i, allImages_);
        // Only a 2x strip is exported, as its frames serve as the 2x files and are halved for the
        // 1x ones.
        if (!frame || allImages_->scale() != 2.0)
            continue;
        const std::string base = imageName_ + "_" + std::to_string(i);
        const std::string setFolder = folder + "/" + base + ".imageset";
        if (!files.createDirectory(setFolder, true))
            continue;
        const std::string file2x = base + "@2x.png";
        const std::string file1x = base + ".png";
        frame->writePNG(setFolder + "/" + file2x);
        const cg::Size half{frame->size().width * 0.5, frame->size().height * 0.5};
        if (auto small = ui::Image::imageWithSize(half, 1.0, false, [&](cg::Context& context) {
                frame->drawInRect(context, cg::Rect({0, 0}, half));
            }))
            small->writePNG(setFolder + "/" + file1x);
        std::string contents = kContentsTemplate;
        replaceAll(contents, "#{file1x}", escapeJsonTemplateText(file1x));
        replaceAll(contents, "#{file2x}", escapeJsonTemplateText(file2x));
        fnd::Data(contents.data(), contents.size()).writeToFile(setFolder + "/Contents.json", true);
    }
}
