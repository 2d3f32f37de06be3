#pragma once

// The marker editor over the Fiskel waveform: the region boundaries (in sample frames)
// as vertical lines with a handle at their foot, dragged one at a time between their
// neighbours, and the sounding regions lit with their play-position line. Every move of a
// marker to a new frame sends value changed.

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/Control.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

class SVFiskelRegionEditView : public ui::Control {
public:
    SVFiskelRegionEditView(const cg::Rect& frame, std::shared_ptr<ui::Image> markerImage);

    uint64_t numberOfFrames() const { return numberOfFrames_; }
    void setNumberOfFrames(uint64_t frames);
    const std::vector<uint64_t>& values() const { return values_; }
    void setValues(std::vector<uint64_t> values);
    bool enableEdit() const { return enableEdit_; }
    void setEnabled(bool enabled) override;
    bool isTracking() const override { return trackingLine_; }
    int64_t trackingLineNumber() const { return trackingLineNumber_; }

    void setHighlightRegion(int region, bool on, float position);
    void removeAllLines();
    void layoutSubviews() override;
    void layoutViews();

    // Palette colour of region k (pairs share a colour), clear beyond 15.
    static ui::Color retrieveHighlightColor(int region);
    static ui::Color calcColor(const ui::Color& color, double level);

    const std::shared_ptr<ui::View>& backView() const { return backView_; }
    const std::vector<std::shared_ptr<ui::View>>& lineViews() const { return lineViews_; }
    const std::vector<std::shared_ptr<ui::ImageView>>& markerViews() const { return markerViews_; }
    const std::vector<std::shared_ptr<ui::View>>& regionViews() const { return regionViews_; }
    const std::vector<std::shared_ptr<ui::View>>& addressViews() const { return addressViews_; }

    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

private:
    cg::Rect calcBackFrame() const;
    double markerHeight_() const;
    double markerWidth_() const;

    uint64_t numberOfFrames_ = 0;
    std::vector<uint64_t> values_;
    bool enableEdit_ = true;
    bool trackingLine_ = false;
    int64_t trackingLineNumber_ = -1;
    std::shared_ptr<ui::View> backView_;
    std::vector<std::shared_ptr<ui::View>> lineViews_;
    std::vector<std::shared_ptr<ui::ImageView>> markerViews_;
    std::vector<std::shared_ptr<ui::View>> regionViews_;
    std::vector<std::shared_ptr<ui::View>> addressViews_;
    std::shared_ptr<ui::Image> markerImage_;
};
