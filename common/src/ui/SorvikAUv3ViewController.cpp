/*
 * Joins the audio unit and the view, which may arrive in either order. If the unit is there when
 * the view loads, viewDidLoad connects them; if it comes later, a block queued by setAudioUnit
 * does. Both can happen for one unit, so setup creates its pieces behind null checks and may be
 * repeated. Layout then scales the editor container to the host's view, and drawEditor runs the
 * whole path in a temporary window.
 */
#include "ui/SorvikAUv3ViewController.h"

#include <algorithm>
#include <cmath>

#include "foundation/DispatchQueue.h"
#include "foundation/RunLoop.h"
#include "graphics/Transaction.h"
#include "plugin/SorvikAUv3.h"
#include "ui/Rendering.h"
#include "ui/SorvikAUv3SynthViewController.h"
#include "ui/Window.h"

SorvikAUv3ViewController::~SorvikAUv3ViewController() = default;

std::shared_ptr<au::AudioUnit>
SorvikAUv3ViewController::createAudioUnitWithComponentDescription(const au::ComponentDescription& description,
                                                                  std::string* error) {
    auto audioUnit = std::make_shared<SorvikAUv3>();
    // On failure the unit is dropped before it is stored, so the controller keeps the one it had.
    if (!audioUnit->init(description, error))
        return nullptr;
    setAudioUnit(audioUnit);
    // As the app's main thread does before the first render, the extension's main run loop
    // runs the work its creation queued (the loop player's engine starts taking MIDI so).
    fnd::RunLoop::main().runUntilIdle();
    return this->audioUnit();
}

void SorvikAUv3ViewController::setAudioUnit(std::shared_ptr<au::AudioUnit> audioUnit) {
    // Noted before the move below, which leaves the parameter empty.
    const bool connect = audioUnit != nullptr;
    au::ViewController::setAudioUnit(std::move(audioUnit));
    if (!connect)
        return;
    // The factory may run on any thread, so view work is passed to the main queue. With no view
    // loaded the block does nothing, and viewDidLoad connects later.
    fnd::DispatchQueue::main().async([this, alive = std::weak_ptr<bool>(alive_)] {
        // The token is tested first, because isViewLoaded already uses `this`, which may have been
        // destroyed since the block was queued.
        if (alive.lock() && isViewLoaded())
            connectWithAudioUnit();
    });
}

void SorvikAUv3ViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    if (audioUnit())
        connectWithAudioUnit();
}

void SorvikAUv3ViewController::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    layoutSubViewControllers();
}

void SorvikAUv3ViewController::connectWithAudioUnit() {
    setupSubViewControllers();
}

void SorvikAUv3ViewController::setupSubViewControllers() {
    view()->setBackgroundColor(ui::Color::blackColor());
    // The gradient goes in before the glue view, so it lies beneath the editor.
    setupBackgroundLayers();
    setupMainViewContoller();
    setupDebugInfoViewContoller();
    // A connection after the first layout still has to place the container.
    view()->setNeedsLayout();
}

void SorvikAUv3ViewController::layoutSubViewControllers() {
    layoutBackgroundLayers();
    layoutMainViewContoller();
    layoutDebugInfoViewContoller();
}

void SorvikAUv3ViewController::setupBackgroundLayers() {
    if (contentBackgroundLayer_)
        return;
    auto layer = ca::GradientLayer::layer();
    // Both stops are the same opaque black, so the horizontal gradient shows as one flat colour.
    layer->setColors({cg::Color{0, 0, 0, 1}, cg::Color{0, 0, 0, 1}});
    layer->setStartPoint({0.0, 0.5});
    layer->setEndPoint({1.0, 0.5});
    view()->layer()->addSublayer(layer);
    contentBackgroundLayer_ = std::move(layer);
}

void SorvikAUv3ViewController::layoutBackgroundLayers() {
    if (!contentBackgroundLayer_)
        return;
    // Layer frame changes animate by default; with actions disabled the background takes the new
    // bounds at once when the host resizes.
    ca::Transaction::begin();
    ca::Transaction::setDisableActions(true);
    contentBackgroundLayer_->setFrame(view()->bounds());
    ca::Transaction::commit();
}

void SorvikAUv3ViewController::setupMainViewContoller() {
    if (!glueView_) {
        glueView_ = std::make_shared<ui::View>();
        view()->addSubview(glueView_);
    }
    // Checked apart from the glue view because either can be supplied through its setter.
    if (!editorVc_) {
        editorVc_ = std::make_shared<SorvikAUv3SynthViewController>(audioUnit());
        addChildViewController(editorVc_);
        // The container's view goes into the glue view, not the root view, so that it is scaled
        // with it.
        glueView_->addSubview(editorVc_->view());
        editorVc_->didMoveToParentViewController(this);
    }
}

void SorvikAUv3ViewController::layoutMainViewContoller() {
    if (!editorVc_ || !editorVc_->isViewLoaded())
        return;
    const cg::Size p = editorVc_->preferredContentSize();
    // The container keeps its unscaled size; the fitting is done by the glue view's transform
    // alone.
    editorVc_->view()->setFrame({0, 0, p.width, p.height});
    if (!glueView_)
        return;
    const cg::Rect b = view()->bounds();
    // A 1000 x 600 view gives min(600 / 468, 1000 / 802), about 1.247. The width fills 1000, the
    // height becomes about 583.5, and the top edge at 8.23 is cut to 8.
    const double s = std::min(b.height() / p.height, b.width() / p.width);
    glueView_->setTransform(cg::AffineTransform::makeScale(s, s));
    glueView_->setFrame({std::trunc(b.midX() - s * p.width / 2), std::trunc(b.midY() - s * p.height / 2),
                         s * p.width, s * p.height});
}

std::shared_ptr<ui::Image> SorvikAUv3ViewController::drawEditor(cg::Size size) {
    // Written as negated comparisons so that NaN is refused along with zero and negative sizes.
    if (!(size.width > 0) || !(size.height > 0))
        return nullptr;
    auto window = std::make_shared<ui::Window>(cg::Rect(0, 0, size.width, size.height));
    const std::shared_ptr<ui::View> root = view();
    window->addSubview(root);
    root->setFrame(window->bounds());
    // Connections and value updates the editor queued for the main thread.
    fnd::RunLoop::main().runUntilIdle();
    // Work just run may have added the container, which needs a layout pass before it is drawn.
    root->setNeedsLayout();
    auto image = ui::renderToImage(*root, 1.0);
    // The window lasts only for this call, while the view stays with the controller and must be
    // free to join another window.
    root->removeFromSuperview();
    return image;
}

bool SorvikAUv3ViewController::drawEditor(uint32_t width, uint32_t height, uint32_t* pixels) {
    if (!pixels || width == 0 || height == 0)
        return false;
    const auto image = drawEditor(cg::Size{double(width), double(height)});
    // An image alone is not enough: without an editor it would show just the black background, so
    // this reports false and leaves `pixels` untouched.
    if (!image || !editorVc_ || !editorVc_->editor())
        return false;
    const auto& bitmap = image->cgImage();
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            pixels[size_t(y) * width + x] = bitmap->pixel(int(x), int(y));
    return true;
}
