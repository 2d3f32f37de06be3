#pragma once

// The lane level meter of the Eltrum panel: a column of blocks lit from the bottom up to
// the lane's falling peak level, on a -60 .. 0 dB scale. Two ready pictures (all blocks
// on, all blocks off) lie one over the other; a clear clipping view over the unlit part
// shows the off picture there, so a new level only moves that view.

#include <memory>

#include "ui/ImageView.h"
#include "ui/View.h"

class SVEltrumVerticalLevelMeterIndicatorView : public ui::View {
public:
    static constexpr float kMinimum = -60.0f;
    static constexpr float kMaximum = 0.0f;
    static constexpr float kDecay = 120.0f; // dB per second

    SVEltrumVerticalLevelMeterIndicatorView(const cg::Rect& frame, int numberOfBlocks);

    // A linear gain (0 silent, 1 full scale) measured `interval` seconds after the last one.
    void setGain(float gain, double interval);
    void reset();
    static float calcLevel(float gain);
    // The number of blocks a level in dB lights.
    int countBlock(float level) const;
    void updateFrame();
    void setFrame(const cg::Rect& frame) override;

    float level() const { return level_; }
    float prevLevel() const { return prevLevel_; }
    int numOfBlocks() const { return numOfBlocks_; }
    int litBlocks() const { return countBlock(level_); }
    const std::shared_ptr<ui::ImageView>& onView() const { return onView_; }
    const std::shared_ptr<ui::View>& dummyView() const { return dummyView_; }
    const std::shared_ptr<ui::ImageView>& offView() const { return offView_; }

private:
    int numOfBlocks_;
    float minimum_ = kMinimum;
    float maximum_ = kMaximum;
    float level_ = kMinimum;
    float prevLevel_ = kMinimum;
    float decay_ = kDecay;
    std::shared_ptr<ui::ImageView> onView_;
    std::shared_ptr<ui::View> dummyView_;
    std::shared_ptr<ui::ImageView> offView_;
};

class SVEltrumVerticalLevelMeter : public ui::View {
public:
    static constexpr int kBlocks = 10;

    explicit SVEltrumVerticalLevelMeter(const cg::Rect& frame);

    void setGain(float gain, double interval) { meter_->setGain(gain, interval); }
    void reset() { meter_->reset(); }
    void setFrame(const cg::Rect& frame) override;
    const std::shared_ptr<SVEltrumVerticalLevelMeterIndicatorView>& meter() const { return meter_; }

private:
    std::shared_ptr<SVEltrumVerticalLevelMeterIndicatorView> meter_;
};
