#pragma once

// A vertical bar of LED images showing a value from 0 to 1, lit from the bottom: the
// Dallow editor sets it from the XY pad's depth parameters. It draws nothing itself and
// takes no touches.

#include <memory>
#include <string>
#include <vector>

#include "foundation/Bundle.h"
#include "ui/ImageView.h"
#include "ui/SVImageDistributor.h"
#include "ui/View.h"

// The Dallow artwork lies in the extension's own bundle.
using DallowImageLocator = SVExtensionImageLocator;

class DallowAUv3DepthIndicator : public ui::View {
public:
    explicit DallowAUv3DepthIndicator(const cg::Rect& frame);
    ~DallowAUv3DepthIndicator() override;

    float value() const { return value_; }
    void setValue(float value);
    int integerValue() const { return integerValue_; }
    void setIntegerValue(int value) { integerValue_ = value; }
    int resolution() const { return resolution_; }
    void setResolution(int resolution) { resolution_ = resolution; }
    cg::Size imageSize() const { return imageSize_; }
    void setImageSize(cg::Size size);
    const fnd::Bundle* imageBundle() const { return imageBundle_; }
    void setImageBundle(const fnd::Bundle* bundle) { imageBundle_ = bundle; }
    const std::vector<std::shared_ptr<ui::ImageView>>& leds() const { return leds_; }

    int calcIntValue(float value) const;
    std::shared_ptr<ui::Image> loadImage(const std::string& name);
    void setupLEDs();
    void tearDownLEDs();
    void updateLEDs();
    void layoutLeds();
    void layoutSubviews() override;

private:
    float value_ = 0.0f;
    int integerValue_ = 0;
    int resolution_ = 10;
    const fnd::Bundle* imageBundle_ = nullptr;
    std::vector<std::shared_ptr<ui::ImageView>> leds_;
    cg::Size imageSize_{18.0, 18.0};
};
