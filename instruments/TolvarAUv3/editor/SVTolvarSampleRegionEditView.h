// The transparent control over a pad's waveform: start, loop-point and end lines with
// triangular handles, a shaded loop section and the playback line. Dragging a line reports
// each accepted step as a value change; touches away from the lines pass through to the
// waveform's scroll view. Follows the waveform's zoom and scroll; in reverse display the
// region is mirrored, as a reversed pad plays from the sample's end.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/Control.h"
#include "ui/ImageView.h"

class SVTolvarSampleRegionEditView : public ui::Control {
public:
    enum Line : int64_t { kNone = -1, kStart = 0, kLoop = 1, kEnd = 3 };
    static constexpr double kLineWidth = 2;
    static constexpr double kHandleSize = 10;
    static constexpr double kHitWidth = 25;

    explicit SVTolvarSampleRegionEditView(const cg::Rect& frame);

    void layoutSubviews() override;
    void layoutViews();

    // Values as fractions: start and length of the sample, loop of the region.
    void setStartValue(float value);
    void setLoopValue(float value);
    void setLengthValue(float value);
    void setNumberOfFrames(uint64_t frames);
    void setReverse(bool reverse);
    void setZoom(double zoom);
    void setScrollOffset(double offset);
    void setPlaybackLocationValue(double position);
    float startValue() const { return startValue_; }
    float loopValue() const { return loopValue_; }
    float lengthValue() const { return lengthValue_; }
    uint64_t numberOfFrames() const { return numberOfFrames_; }
    bool reverse() const { return reverse_; }
    double zoom() const { return zoom_; }
    double scrollOffset() const { return scrollOffset_; }
    double playbackLocationValue() const { return playbackLocationValue_; }
    bool isTracking() const override { return trackingLine_; }
    int64_t trackingLineNumber() const { return trackingLineNumber_; }

    // The touch area of a line: its frame widened by up to 25 points each side, by half
    // the gap towards a neighbouring line. Empty for a number other than 0, 1 and 3.
    cg::Rect createAdjustedLineFrame(int64_t line) const;
    bool pointInside(cg::Point point, const ui::Event* event) const override;

    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;
    void resetTrackingStatus();

    // A filled right triangle with its right angle in the corner `type` names: 0 top left,
    // 1 bottom left, 2 bottom right, 3 top right.
    static std::shared_ptr<ui::Image> createHandleImage(cg::Size size, bool highlighted, int type);

    const std::shared_ptr<ui::View>& startLine() const { return startLine_; }
    const std::shared_ptr<ui::View>& loopLine() const { return loopLine_; }
    const std::shared_ptr<ui::View>& endLine() const { return endLine_; }
    const std::shared_ptr<ui::View>& highlightView() const { return highlightView_; }
    const std::shared_ptr<ui::View>& playbackLocationLine() const { return playbackLocationLine_; }
    uint64_t startSampleValue() const { return startSampleValue_; }
    uint64_t loopSampleValue() const { return loopSampleValue_; }
    uint64_t lengthSampleValue() const { return lengthSampleValue_; }

private:
    void updateSampleValues_();
    void updatePlaybackLocation_();
    void setComponentsHidden_(bool hidden);
    const std::shared_ptr<ui::View>& lineView_(int64_t line) const;
    std::shared_ptr<ui::ImageView> handleImage_(int64_t line) const;
    int handleType_(int64_t line) const;

    bool reverse_ = false;
    bool trackingLine_ = false;
    int64_t trackingLineNumber_ = kNone;
    float startValue_ = 0, lengthValue_ = 0, loopValue_ = 0;
    uint64_t numberOfFrames_ = 0;
    double zoom_ = 1;
    double scrollOffset_ = 0;
    double playbackLocationValue_ = -1;
    uint64_t startSampleValue_ = 0, loopSampleValue_ = 0, lengthSampleValue_ = 0;
    std::shared_ptr<ui::View> startLine_, loopLine_, endLine_;
    std::shared_ptr<ui::View> startHandle_, loopHandle_, endHandle_;
    std::shared_ptr<ui::ImageView> startHandleImageView_, loopHandleImageView_, endHandleImageView_;
    std::shared_ptr<ui::View> highlightView_;
    std::shared_ptr<ui::View> playbackLocationLine_;
    ui::Color lineColor_, highlightLineColor_;
};
