/*
 * Turns a knob's ratio into the number of a picture and shows that picture in a list view. Each
 * set-up variant first runs the base's, which creates the tracking view, then adds the list view.
 * Setters for the images and the state limits recompute the angles and then the picture, while a
 * drag arrives through the base's updateUI() call.
 */
#include "ui/SVImageKnob.h"

#include <cmath>

// The base must go first: setupImageKnob() writes to the tracking view that the base creates.
void SVImageKnob::setup()
{
    SVKnobBase::setup();
    setupImageKnob();
}

void SVImageKnob::setupWithCoder(const fnd::Value& coder)
{
    SVKnobBase::setupWithCoder(coder);
    setupImageKnob();
}

void SVImageKnob::setupWithFrame(const cg::Rect& frame)
{
    SVKnobBase::setupWithFrame(frame);
    setupImageKnob();
}

void SVImageKnob::setupImageKnob()
{
    // Kept as the reference from which updateAngle() derives the custom angles.
    defaultStartAngle_ = startAngle();
    defaultEndAngle_ = endAngle();
    setKnobMode(0);
    setKnobOrientation(1);
    setSensitivity(0.5f);
    imageListView_ = SRVView::createWithFrame<SRVImageListView>(bounds());
    // The list view lies above the tracking view, so it must let touches through for dragging to
    // work.
    imageListView_->setUserInteractionEnabled(false);
    insertSubviewAbove(imageListView_, trackingView().get());
}

void SVImageKnob::setStateImages(std::vector<SRVStateImage> images)
{
    // Needs a finished set-up, because the list view is used without a check.
    stateImages_ = std::move(images);
    imageListView_->setStateImages(stateImages_);
    updateAngle();
    updateUI();
}

void SVImageKnob::setMinImageState(float state)
{
    useCustomMinImageState_ = true;
    minImageState_ = state;
    updateAngle();
    updateUI();
}

void SVImageKnob::setMaxImageState(float state)
{
    useCustomMaxImageState_ = true;
    maxImageState_ = state;
    updateAngle();
    updateUI();
}

void SVImageKnob::updateUI()
{
    // Runs from the base's set-up too, before the list view exists.
    if (stateImages_.empty() || !imageListView_)
        return;
    const auto count = static_cast<float>(stateImages_.size());
    const float lo = useCustomMinImageState_ ? minImageState_ : 0.0f;
    const float hi = useCustomMaxImageState_ ? maxImageState_ : count - 1.0f;
    // With 5 images, no custom limits and a ratio of 0.6, 0 + 4 * 0.6 = 2.4 shows state 2. Custom
    // limits narrow or shift this span.
    const float state = std::round(lo + (hi - lo) * currentRatio());
    // Negative states are caught before the cast, since converting a negative float to an unsigned
    // type is undefined.
    imageListView_->setCurrentState(state > 0.0f ? static_cast<uint64_t>(state) : 0);
}

void SVImageKnob::updateAngle()
{
    if (stateImages_.empty())
        return;
    const auto count = static_cast<float>(stateImages_.size());
    // Working from the default angles keeps repeated calls from adding up. With defaults of 0 and
    // 300, 10 images and a minimum state of 2, the start angle becomes 2 * 300 / 10 = 60.
    const float span = defaultEndAngle_ - defaultStartAngle_;
    if (useCustomMinImageState_)
        setStartAngle(defaultStartAngle_ + minImageState_ * span / count);
    if (useCustomMaxImageState_)
        setEndAngle(defaultStartAngle_ + maxImageState_ * span / count);
}
