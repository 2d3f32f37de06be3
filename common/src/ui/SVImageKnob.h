// A knob drawn by showing one of a list of state images.
#pragma once

#include <memory>
#include <vector>

#include "ui/SRVImageListView.h"
#include "ui/SVKnobBase.h"

// The base handles touches and values; this class adds the picture. The list view exists only
// after one of the set-up methods has run, so images may be set only from then on.
class SVImageKnob : public SVKnobBase {
public:
    using SVKnobBase::SVKnobBase;

    void setup() override;
    void setupWithCoder(const fnd::Value& coder) override;
    void setupWithFrame(const cg::Rect& frame) override;

    const std::vector<SRVStateImage>& stateImages() const { return stateImages_; }
    void setStateImages(std::vector<SRVStateImage> images);
    float minImageState() const { return minImageState_; }
    // Also turns the custom flag on, and no method turns it off again. Until the first call the
    // getter returns 0 without that limit being in force.
    void setMinImageState(float state);
    float maxImageState() const { return maxImageState_; }
    void setMaxImageState(float state);
    bool useCustomMinImageState() const { return useCustomMinImageState_; }
    bool useCustomMaxImageState() const { return useCustomMaxImageState_; }
    float defaultStartAngle() const { return defaultStartAngle_; }
    float defaultEndAngle() const { return defaultEndAngle_; }

    void updateUI() override;
    // Leaves an angle untouched while its limit is not custom.
    void updateAngle();

    const std::shared_ptr<SRVImageListView>& imageListView() const { return imageListView_; }

private:
    void setupImageKnob();

    // Angles as they stood at the end of the base's set-up.
    float defaultStartAngle_ = 0.0f;
    float defaultEndAngle_ = 0.0f;
    bool useCustomMinImageState_ = false;
    bool useCustomMaxImageState_ = false;
    float minImageState_ = 0.0f;
    float maxImageState_ = 0.0f;
    std::vector<SRVStateImage> stateImages_;
    // Null until setupImageKnob() has run; updateUI() checks for that.
    std::shared_ptr<SRVImageListView> imageListView_;
};
