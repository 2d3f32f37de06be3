/*
 * Keeps a list of patch cables and paints them into one sublayer of the page's view. A caller asks
 * needToDraw, then updateLayerContents marks the layer, and the layer calls back into drawLayer
 * when it is displayed. Drawing a cable also moves its swing on and refreshes its needToDraw flag,
 * so the next poll tells whether another frame is due.
 */
#include "PatchPanelCableLayer.h"

#include "graphics/Transaction.h"
#include "ui/Screen.h"

PatchPanelCableLayer::PatchPanelCableLayer(const cg::Rect& frame, ui::View* superview) : frame_(frame)
{
    baseLayer_ = ca::Layer::layer();
    baseLayer_->setFrame(frame);
    baseLayer_->setBackgroundColor(std::nullopt);
    baseLayer_->setContentsScale(ui::Screen::mainScreen().scale());
    baseLayer_->setDelegate(this);
    if (superview)
        superview->layer()->addSublayer(baseLayer_);
}

PatchPanelCableLayer::~PatchPanelCableLayer()
{
    // The layer is shared and can outlive this object, so its pointer back here is cleared first.
    baseLayer_->setDelegate(nullptr);
    baseLayer_->removeFromSuperlayer();
}

void PatchPanelCableLayer::attach(std::shared_ptr<SVPatchCable> cable)
{
    if (cable)
        cables_.push_back(std::move(cable));
}

bool PatchPanelCableLayer::needToDraw() const
{
    for (const auto& cable : cables_)
        if (cable->needToDraw)
            return true;
    return false;
}

void PatchPanelCableLayer::updateLayerContents()
{
    // Without this transaction the new contents could fade in by an implicit animation, which
    // would blur the swing.
    ca::Transaction::begin();
    ca::Transaction::setDisableActions(true);
    ca::Transaction::setAnimationDuration(0.0);
    baseLayer_->setNeedsDisplay();
    ca::Transaction::commit();
}

void PatchPanelCableLayer::drawLayer(ca::Layer& layer, cg::Context& context)
{
    if (&layer == baseLayer_.get())
        drawCablesInContext(context);
}

void PatchPanelCableLayer::drawCablesInContext(cg::Context& context)
{
    // The layer draws straight over the page it lies on, so nothing is cleared first.
    const cg::Rect bounds = baseLayer_->bounds();
    for (const auto& cable : cables_)
        cable->drawPlug(context, bounds);
    // A second pass keeps the cables above the plugs, including plugs of cables attached later.
    for (const auto& cable : cables_)
        cable->drawCable(context);
}

void PatchPanelCableLayer::removeFromSuperlayer() { baseLayer_->removeFromSuperlayer(); }
