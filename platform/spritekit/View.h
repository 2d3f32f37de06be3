// A view that shows a scene. While it presents a scene and is not hidden it asks the scene
// for a frame sixty times a second from the main run loop (whose clock tests replace with
// a virtual one); it draws the scene whenever the view tree is rendered and hands the
// touches it receives to the scene.
#pragma once

#include <memory>

#include "foundation/Timer.h"
#include "spritekit/Scene.h"
#include "ui/View.h"

namespace sk {

class View : public ui::View {
public:
    View();
    explicit View(const cg::Rect& frame);
    ~View() override;

    static constexpr double kFrameInterval = 1.0 / 60.0;

    // Shows `scene` (none when null): the scene shown before moves from the view first.
    void presentScene(std::shared_ptr<Scene> scene);
    const std::shared_ptr<Scene>& scene() const { return scene_; }

    void setHidden(bool hidden) override;
    void drawRect(cg::Context& context, const cg::Rect& rect) override;

    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

private:
    void updateFrameTimer_();
    void frame_();

    std::shared_ptr<Scene> scene_;
    std::shared_ptr<fnd::Timer> frameTimer_;
};

} // namespace sk
