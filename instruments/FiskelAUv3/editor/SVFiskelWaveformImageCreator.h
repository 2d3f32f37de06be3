#pragma once

// The Fiskel display's drawings: the waveform image (one bar per point column from the
// column's lowest to its highest sample, coloured by loudness and low-frequency content),
// the reference lines laid over it and the scan lines over the whole display.

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/Color.h"
#include "graphics/Geometry.h"
#include "ui/Image.h"
#include "ui/View.h"

namespace velmar::sorvik::plugin::corvo {
class CorvoPCMSample;
}

class SVFiskelWaveformImageCreator {
public:
    static constexpr double kMargin = 6.0;
    static constexpr float kFullScale = 32768.0f;

    // One point column of the image: the bar's extent above the centre line (u), its
    // height (b, at least 1) and its colour.
    struct Column {
        double upper = 0;
        double height = 1;
        double lower = 0;
        cg::Color color;
    };

    // The sample is not owned; it must stay alive while an image is made.
    void setSample(const velmar::sorvik::plugin::corvo::CorvoPCMSample* sample) { sample_ = sample; }
    const velmar::sorvik::plugin::corvo::CorvoPCMSample* sample() const { return sample_; }

    // An image of `size` points at the screen's scale; null for a zero size, transparent
    // without a sample of at least two frames and one channel.
    std::shared_ptr<ui::Image> createImageWithSize(cg::Size size) const;

    // The columns of an image `width` x `height` points of interleaved 16-bit `data`.
    static std::vector<Column> columns(const std::vector<int16_t>& data, uint32_t length, uint32_t channels,
                                       double width, double height);

private:
    const velmar::sorvik::plugin::corvo::CorvoPCMSample* sample_ = nullptr;
};

// The centre line and the quarter- and half-scale levels over the waveform.
class SVFiskelWaveformOverlayView : public ui::View {
public:
    explicit SVFiskelWaveformOverlayView(const cg::Rect& frame);
    void drawRect(cg::Context& context, const cg::Rect& rect) override;
    // The heights of the six lines in a view of `bounds`.
    static std::vector<double> lineHeights(const cg::Rect& bounds);
};

// Horizontal scan lines every second point over the whole display.
class SVFiskelScanlineOverlayView : public ui::View {
public:
    explicit SVFiskelScanlineOverlayView(const cg::Rect& frame);
    void drawRect(cg::Context& context, const cg::Rect& rect) override;
};
