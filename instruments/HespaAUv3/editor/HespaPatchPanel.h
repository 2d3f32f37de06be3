#pragma once

// The patch panel of the Hespa editor's first page: three modulation outputs (MG 1, MG 2,
// the second envelope; jacks 10-12) and ten destinations (jacks 0-9), patched by dragging
// cables. Each output feeds at most one destination, stored in macro parameters 21, 27
// and 33 as (destination + 1) / 10, 0 for none. The editor owns the panel and forwards
// page 1's touches, parameter changes and its 20 Hz timer ticks to it.

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "PatchPanelCableLayer.h"
#include "SVPatchCable.h"
#include "ui/Touch.h"
#include "ui/View.h"

// What the panel needs of its editor.
class HespaPatchPanelHost {
public:
    virtual ~HespaPatchPanelHost() = default;
    virtual bool hasPlugin() const = 0;
    virtual float getMacroParameter(int index) const = 0;
    virtual void setMacroParameter(int index, float value) = 0;
    // A jack's indicator area changed whether it can take a free cable end.
    virtual void redisplayJackIndicator(const cg::Rect&) {}
};

class HespaPatchPanel {
public:
    using Connection = std::pair<int, int>; // (source jack, destination jack)
    using Connections = std::vector<Connection>;

    static constexpr int kJacks = 13;
    static constexpr int kFirstSource = 10;
    static constexpr double kJackSize = 34.0;
    static constexpr int kPatchParams[3] = {21, 27, 33};

    static cg::Rect calcJackRect(int jack, bool isiPhone = false);
    static cg::Rect calcRect(cg::Point centre);
    // Lowest-numbered jack whose square grown by 10 points holds the point; -1 for none.
    static int HitTest(cg::Point point, bool isiPhone = false);
    static cg::Rect jackIndicatorRect(int jack, bool isiPhone = false);
    static bool isPatchOutParams(int index);
    static float getPatchValue(int destination);
    static int getIntPatchValue(float value);

    // `page` is page 1's view: touches are read in its coordinates and the cable layers lie
    // over it. `seed` makes the swings' random start frames repeatable per editor.
    HespaPatchPanel(HespaPatchPanelHost& host, ui::View* page, uint32_t seed = 1);

    void setupLayer();
    void retrievePatchParams();
    void updatePatching(bool ringing);
    void changePatchValues(const Connections& list);
    void buildBackgroundLayer(const Connections& list, bool ringing);
    void patchParamChanged();
    void cancelTrackingPatch();
    void updateCurrentCableInfo();
    void updateCurrentTrackingLayer() { dirtyCurrentTrackingLayer = true; }
    void updateBackgroundLayer() { dirtyBackgroundLayer = true; }
    // One timer tick: redraws at most one of the two cable layers.
    void updatePatchCableAnimation();

    // Page 1's touches; the editor passes them on to the next responder afterwards.
    void touchesBegan(const ui::TouchSet& touches);
    void touchesMoved(const ui::TouchSet& touches);
    void touchesEnded(const ui::TouchSet& touches);
    void touchesCancelled(const ui::TouchSet& touches);

    std::array<float, 3> currentPatchValues{};
    Connections connections;
    Connections connections_otherwise;
    Connections connections_tracking;
    int trackingStatus = 0;
    std::vector<int> trackTargetJacks;
    std::weak_ptr<ui::Touch> trackingTouch;
    std::vector<std::shared_ptr<SVPatchCable>> currentCables;
    uint32_t jacksFlag = 0;
    double cableSize = 7.0;
    double cableScale = 1.0;
    cg::Color cableColor{0.72, 0.12, 0.10, 1.0};
    cg::Color cableHighlightColor{1.0, 0.78, 0.2, 1.0};
    int timerCounter = 0;

    std::unique_ptr<PatchPanelCableLayer> backgroundLayer;
    std::unique_ptr<PatchPanelCableLayer> currentTrackingLayer;
    bool dirtyBackgroundLayer = false;
    bool dirtyCurrentTrackingLayer = false;

private:
    std::shared_ptr<SVPatchCable> makeCable_(int from, int to, const cg::Color& color) const;
    void resetDrag_();
    std::shared_ptr<ui::Touch> trackedIn_(const ui::TouchSet& touches) const;

    HespaPatchPanelHost& host_;
    ui::View* page_;
    std::mt19937 random_;
};
