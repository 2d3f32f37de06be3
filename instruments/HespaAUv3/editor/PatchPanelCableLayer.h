#pragma once

// A drawing layer over the Hespa patch page that holds patch cables and redraws them all
// (plugs first, then cables) when asked.

#include <memory>
#include <vector>

#include "SVPatchCable.h"
#include "graphics/Layer.h"
#include "ui/View.h"

class PatchPanelCableLayer : public ca::LayerDelegate {
public:
    PatchPanelCableLayer(const cg::Rect& frame, ui::View* superview);
    ~PatchPanelCableLayer() override;
    PatchPanelCableLayer(const PatchPanelCableLayer&) = delete;
    PatchPanelCableLayer& operator=(const PatchPanelCableLayer&) = delete;

    void attach(std::shared_ptr<SVPatchCable> cable);
    void disposeAll() { cables_.clear(); }
    bool needToDraw() const;
    // Marks the layer for display with implicit actions off; drawing happens at the next pass.
    void updateLayerContents();
    void drawLayer(ca::Layer& layer, cg::Context& context) override;
    void drawCablesInContext(cg::Context& context);
    void removeFromSuperlayer();

    const std::vector<std::shared_ptr<SVPatchCable>>& cables() const { return cables_; }
    const std::shared_ptr<ca::Layer>& baseLayer() const { return baseLayer_; }
    cg::Rect frame() const { return frame_; }

private:
    std::vector<std::shared_ptr<SVPatchCable>> cables_;
    std::shared_ptr<ca::Layer> baseLayer_;
    cg::Rect frame_;
};
