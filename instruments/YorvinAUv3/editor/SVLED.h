#pragma once

// A circular lamp: red when on, grey when off.

#include "ui/View.h"

class SVLED : public ui::View {
public:
    explicit SVLED(const cg::Rect& frame);

    bool isOn() const { return on_; }
    // Redraws only when the state changes.
    void setOn(bool on);
    void drawRect(cg::Context& context, const cg::Rect& rect) override;
    void drawSliderBackground(cg::Context& context, const cg::Rect& rect) const;

private:
    bool on_ = true;
};
