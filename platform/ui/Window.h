// The root of a view tree and its touch dispatcher. The host or a test delivers touches
// in window coordinates; each touch goes to the view hit at touch-down for all its phases.
#pragma once

#include <cmath>
#include <limits>
#include <memory>

#include "ui/Touch.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace ui {

class Window : public View {
public:
    Window();
    explicit Window(const cg::Rect& frame);
    ~Window() override;

    // Puts the controller's view in the window, filling it; the old root goes.
    void setRootViewController(std::shared_ptr<ViewController> controller);
    const std::shared_ptr<ViewController>& rootViewController() const { return root_; }

    // Touch input. Time stamps default to the main run loop's clock. touchDown returns
    // the touch, which identifies it in the later calls; a touch that hit nothing (or a
    // view already holding a touch while not taking several) is delivered nowhere. While
    // a popover shows, a touch outside it reaches only its pass-through views; anywhere
    // else it closes the popover and is delivered nowhere.
    static constexpr double kNow = std::numeric_limits<double>::quiet_NaN();
    std::shared_ptr<Touch> touchDown(cg::Point location, double timestamp = kNow, int tapCount = 1);
    void touchMove(const std::shared_ptr<Touch>& touch, cg::Point location, double timestamp = kNow);
    void touchUp(const std::shared_ptr<Touch>& touch, cg::Point location, double timestamp = kNow);
    void touchCancel(const std::shared_ptr<Touch>& touch, double timestamp = kNow);
    void cancelAllTouches();
    const TouchSet& activeTouches() const { return active_; }

    void layoutSubviews() override;

private:
    double stamp_(double timestamp) const;
    // The view of the topmost popover presented in this window, or null.
    std::shared_ptr<View> topPopoverView_() const;
    void finish_(const std::shared_ptr<Touch>& touch);

    std::shared_ptr<ViewController> root_;
    TouchSet active_;
    int nextIdentifier_ = 1;
};

} // namespace ui
