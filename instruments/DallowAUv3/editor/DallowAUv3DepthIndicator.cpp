/*
 * Shows a value as a column of LEDs lit from the bottom up. setValue turns the value into a number
 * of lit LEDs and updates the images only when that number changes. Layout is separate: a new
 * image size or a layout pass moves the LEDs without touching their highlight. The view ignores
 * touches.
 */
#include "DallowAUv3DepthIndicator.h"

#include "ui/Color.h"
#include "ui/Image.h"

DallowAUv3DepthIndicator::DallowAUv3DepthIndicator(const cg::Rect& frame) : ui::View(frame)
{
    setBackgroundColor(ui::Color::clearColor());
    setUserInteractionEnabled(false);
    integerValue_ = calcIntValue(0.0f);
    setupLEDs();
    updateLEDs();
}

DallowAUv3DepthIndicator::~DallowAUv3DepthIndicator() { tearDownLEDs(); }

// The cast truncates: with a resolution of 10, 0.57 lights 5 LEDs, and the last one lights only at
// 1.0.
int DallowAUv3DepthIndicator::calcIntValue(float value) const { return int(float(resolution_) * value); }

void DallowAUv3DepthIndicator::setValue(float value)
{
    value_ = value;
    const int k = calcIntValue(value);
    if (k != integerValue_) {
        integerValue_ = k;
        updateLEDs();
    }
}

void DallowAUv3DepthIndicator::setImageSize(cg::Size size)
{
    if (size.width == imageSize_.width && size.height == imageSize_.height)
        return;
    imageSize_ = size;
    layoutLeds();
}

std::shared_ptr<ui::Image> DallowAUv3DepthIndicator::loadImage(const std::string& name)
{
    if (!imageBundle_)
        imageBundle_ = DallowImageLocator::bundle();
    return ui::Image::imageNamed(name, imageBundle_);
}

void DallowAUv3DepthIndicator::setupLEDs()
{
    leds_.clear();
    leds_.reserve(size_t(std::max(resolution_, 0)));
    const auto on = loadImage("Dallow_DepthLed_On");
    const auto off = loadImage("Dallow_DepthLed_Off");
    for (int i = 0; i < resolution_; ++i) {
        auto led = std::make_shared<ui::ImageView>(off, on);
        addSubview(led);
        leds_.push_back(led);
    }
}

void DallowAUv3DepthIndicator::tearDownLEDs()
{
    for (auto& led : leds_)
        led->removeFromSuperview();
    leds_.clear();
}

void DallowAUv3DepthIndicator::updateLEDs()
{
    // A count of 3 lights LEDs 0, 1 and 2; zero or less lights none.
    for (size_t i = 0; i < leds_.size(); ++i)
        leds_[i]->setHighlighted(int(i) < integerValue_);
}

void DallowAUv3DepthIndicator::layoutLeds()
{
    // Guards the division by the resolution below.
    if (resolution_ <= 0)
        return;
    const cg::Rect b = bounds();
    const double step = b.height() / resolution_;
    // Centres each image on its slot, in whole points. With a height of 200, 10 LEDs and images 30
    // high, the step is 20 and the offset 5, so LED 0 starts at 200 - 20 - 5 = 175.
    const double offset = double(int((imageSize_.height - step) * 0.5));
    double y = b.maxY();
    for (auto& led : leds_) {
        y -= step;
        led->setFrame({b.minX(), y - offset, imageSize_.width, imageSize_.height});
    }
}

void DallowAUv3DepthIndicator::layoutSubviews()
{
    ui::View::layoutSubviews();
    layoutLeds();
}
