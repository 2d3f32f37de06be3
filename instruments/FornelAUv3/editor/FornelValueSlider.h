#pragma once

// The block slider of the Fornel panel: a row of square blocks lit from the left (or out
// from the centre for bipolar values), its value always a step of its resolution. A touch
// held past the flick interval drags the value across the control's width; a quick swipe
// steps it by one (ten on wide vertical ranges).

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/Color.h"
#include "ui/EditorLayoutCheck.h"
#include "ui/VIControl.h"

class FornelValueSlider : public VIControl, public EditorLayoutDrawnPart {
public:
    explicit FornelValueSlider(const cg::Rect& frame);
    ~FornelValueSlider() override;

    // Quantises to the resolution and clamps to the range; redraws when the step changes.
    // Sends no event.
    void setValue(float value) override;

    bool isTracking() const override { return trackingFlag_; }
    int32_t intValue() const { return intValue_; }
    int32_t resolution() const { return resolution_; }
    void setResolution(int32_t resolution) { resolution_ = resolution < 2 ? 2 : resolution; }
    int32_t blockResolution() const { return blockResolution_; }
    void setBlockResolution(int32_t blocks) { blockResolution_ = blocks; }
    // 0: the bar grows from the left; 1: from the centre.
    uint64_t baseLine() const { return baseLine_; }
    void setBaseLine(uint64_t baseLine);
    double flickInterval() const { return flickInterval_; }
    void setFlickInterval(double seconds) { flickInterval_ = seconds; }
    int64_t flickDelta() const { return flickDelta_; }
    void setFlickDelta(int64_t points) { flickDelta_ = points; }
    cg::EdgeInsets edgeInsets() const { return edgeInsets_; }
    void setEdgeInsets(const cg::EdgeInsets& insets) { edgeInsets_ = insets; }
    const std::vector<std::shared_ptr<ui::View>>& valueBlocks() const { return valueBlocks_; }

    static ui::Color blockOnColor();
    static ui::Color blockOffColor();

    void layoutSubviews() override;
    void updateBlocks();
    // The row of blocks across the middle of the frame.
    cg::Rect layoutDrawnPart() const override;

    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

private:
    void setupBlocks_();
    void tearDownBlocks_();
    void layoutBlocks_();
    bool editByFloat_(float x);
    void changeValue_(float x);
    void flickValue_(int64_t steps);

    bool trackingFlag_ = false;
    int32_t intValue_ = 0;
    int32_t resolution_ = 128;
    int32_t blockResolution_ = 10;
    uint64_t baseLine_ = 0;
    double initialTime_ = 0.0;
    cg::Point initialPosition_;
    double startValue_ = 0.0;
    double flickInterval_ = 0.12;
    int64_t flickDelta_ = 10;
    std::vector<std::shared_ptr<ui::View>> valueBlocks_;
    cg::EdgeInsets edgeInsets_{};
};
