// The display: its scale in pixels per point, which images drawn "at the screen's
// scale" use. Tests and the host may change it.
#pragma once

namespace ui {

class Screen {
public:
    static Screen& mainScreen();
    double scale() const { return scale_; }
    void setScale(double scale) { scale_ = scale > 0 ? scale : 1.0; }

private:
    double scale_ = 2.0;
};

} // namespace ui
