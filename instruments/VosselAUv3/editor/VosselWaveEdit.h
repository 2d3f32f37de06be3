#pragma once

// The wave page's drawing surface: 32 columns, one per wave sample, drawn with a finger.
// Input is quantised to 16 levels; a fast stroke fills every column it crosses along a
// straight line, and every column whose level changes sends one value-changed event.

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "VosselSampleEdit.h"
#include "ui/Control.h"
#include "ui/View.h"

class VosselWaveEdit : public ui::View {
public:
    static constexpr size_t kColumns = 32;

    explicit VosselWaveEdit(const cg::Rect& frame);

    const std::array<std::shared_ptr<VosselSampleEdit>, kColumns>& sampleEdit() const { return sampleEdit_; }
    bool isTracking() const { return isTracking_; }
    cg::Point prevPt() const { return prevPt_; }

    // (column, level value) of a point in the editor's own coordinates, both clamped.
    std::pair<size_t, float> calValue(cg::Point point) const;
    void setSample(size_t column, float value, bool tracking);
    void setSample(size_t column, float value) { setSample(column, value, false); }
    void setStep(size_t column, int32_t steps);
    // The editor sends no control events itself: targets go to every column.
    void addTarget(const ui::Control::Action& action, ui::ControlEvents events);
    void setNeedsDisplay() override;
    void clearTrackingFlag();

    void setFrame(const cg::Rect& frame) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

private:
    void layoutColumns_();

    bool isTracking_ = false;
    std::array<std::shared_ptr<VosselSampleEdit>, kColumns> sampleEdit_;
    cg::Point prevPt_;
};
