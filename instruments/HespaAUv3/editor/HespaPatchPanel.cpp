/*
 * Turns drags between jacks into three macro parameter values, and those values back into cables.
 * The parameters are the lasting record: the connection list is rebuilt from them after a drag or
 * an outside change. A drag splits the connections into those left alone and those held by the
 * finger, writes provisional values as it moves, then commits, restores or abandons them. While
 * trackingStatus is non-zero, parameter changes don't rebuild the list. Drawing is deferred: edits
 * only set dirty flags, which the timer tick consumes.
 */
#include "HespaPatchPanel.h"

#include <algorithm>

#include "plugin/CParameter.h"

namespace {

// Indexed by jack number, in page coordinates. A destination's index is also what its stored value
// encodes, so reordering the first ten entries would make existing patches point at other jacks.
constexpr cg::Point kJackCentres[HespaPatchPanel::kJacks] = {
    {455, 160}, {455, 260}, {522, 259}, {574, 260}, {625, 260}, {455, 52}, {625, 205},
    {696, 205}, {553, 52},  {625, 52},  {52, 39},   {142, 39},  {260, 39}};

bool isSource(int jack) { return jack >= HespaPatchPanel::kFirstSource && jack < HespaPatchPanel::kJacks; }
bool isDestination(int jack) { return jack >= 0 && jack < HespaPatchPanel::kFirstSource; }

bool endsAt(const HespaPatchPanel::Connections& list, int destination)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& c) { return c.second == destination; });
}

} // namespace

cg::Rect HespaPatchPanel::calcJackRect(int jack, bool)
{
    if (jack < 0 || jack >= kJacks)
        return cg::Rect::null();
    return calcRect(kJackCentres[jack]);
}

cg::Rect HespaPatchPanel::calcRect(cg::Point centre)
{
    return {centre.x - kJackSize / 2.0, centre.y - kJackSize / 2.0, kJackSize, kJackSize};
}

// Each centre accepts points up to 27 away on both axes (17 for half the jack plus 10), edges
// included. Neighbouring areas can overlap: (600, 260) lies within both jack 3 (547 to 601) and
// jack 4 (598 to 652), and the ascending loop returns 3.
int HespaPatchPanel::HitTest(cg::Point point, bool isiPhone)
{
    for (int jack = 0; jack < kJacks; ++jack) {
        const cg::Rect grown = calcJackRect(jack, isiPhone).insetBy(-10.0, -10.0);
        if (point.x >= grown.minX() && point.x <= grown.maxX() && point.y >= grown.minY() && point.y <= grown.maxY())
            return jack;
    }
    return -1;
}

cg::Rect HespaPatchPanel::jackIndicatorRect(int jack, bool isiPhone)
{
    const cg::Rect rect = calcJackRect(jack, isiPhone);
    return rect.isNull() ? rect : rect.insetBy(4.0, 4.0);
}

bool HespaPatchPanel::isPatchOutParams(int index) { return index == 21 || index == 27 || index == 33; }

// The shift by one keeps 0 free for "unpatched": destination 4 is stored as step 5 of 0 to 10,
// which is 0.5, and getIntPatchValue turns 0.5 back into 4 and 0 into -1.
float HespaPatchPanel::getPatchValue(int destination) { return CParameter::RegulateFromInt(destination + 1, 11, 0); }

int HespaPatchPanel::getIntPatchValue(float value) { return CParameter::QuantizeToInt(value, 11, 0) - 1; }

HespaPatchPanel::HespaPatchPanel(HespaPatchPanelHost& host, ui::View* page, uint32_t seed)
    : host_(host), page_(page), random_(seed)
{
}

void HespaPatchPanel::setupLayer()
{
    const cg::Rect bounds = page_ ? page_->bounds() : cg::Rect{};
    // Layers are created only when absent, so calling this again keeps the existing ones and their
    // cables.
    if (!backgroundLayer)
        backgroundLayer = std::make_unique<PatchPanelCableLayer>(bounds, page_);
    if (!currentTrackingLayer)
        currentTrackingLayer = std::make_unique<PatchPanelCableLayer>(bounds, page_);
}

void HespaPatchPanel::retrievePatchParams()
{
    currentPatchValues = {0.0f, 0.0f, 0.0f};
    if (!host_.hasPlugin())
        return;
    for (int i = 0; i < 3; ++i)
        currentPatchValues[size_t(i)] = host_.getMacroParameter(kPatchParams[i]);
}

// Works from currentPatchValues, not from the host, so retrievePatchParams has to run first for
// fresh values. The result holds at most one connection per source, though two sources may share a
// destination.
void HespaPatchPanel::updatePatching(bool ringing)
{
    connections.clear();
    if (!host_.hasPlugin()) {
        buildBackgroundLayer(connections, false);
        updateBackgroundLayer();
        return;
    }
    for (int i = 0; i < 3; ++i) {
        const int destination = getIntPatchValue(currentPatchValues[size_t(i)]);
        if (destination >= 0)
            connections.emplace_back(kFirstSource + i, destination);
    }
    buildBackgroundLayer(connections, ringing);
    updateBackgroundLayer();
}

void HespaPatchPanel::changePatchValues(const Connections& list)
{
    if (!host_.hasPlugin())
        return;
    // Starts at zero, so a source absent from the list is written as unpatched. When a source
    // occurs twice the later entry wins: with (10, 4) then (10, 7), the first value ends as 0.8
    // and the cable to 4 is given up.
    std::array<float, 3> values{};
    for (const auto& [source, destination] : list)
        if (isSource(source))
            values[size_t(source - kFirstSource)] = getPatchValue(destination);
    currentPatchValues = values;
    for (int i = 0; i < 3; ++i)
        host_.setMacroParameter(kPatchParams[i], values[size_t(i)]);
}

std::shared_ptr<SVPatchCable> HespaPatchPanel::makeCable_(int from, int to, const cg::Color& color) const
{
    auto cable = std::make_shared<SVPatchCable>(cableSize, cableScale);
    cable->setColor(color);
    cable->setRect(calcJackRect(from), calcJackRect(to));
    return cable;
}

void HespaPatchPanel::buildBackgroundLayer(const Connections& list, bool ringing)
{
    if (!backgroundLayer)
        return;
    backgroundLayer->disposeAll();
    for (const auto& [source, destination] : list) {
        auto cable = makeCable_(source, destination, cableColor);
        // The mask clears the top bit so that the random number converts to a non-negative int.
        if (ringing)
            cable->randomizeRinging([this] { return int(random_() & 0x7fffffffu); });
        else
            cable->stopRinging();
        backgroundLayer->attach(cable);
    }
}

void HespaPatchPanel::patchParamChanged()
{
    // During a drag the finger owns the patch. Rebuilding here would replace the connections that
    // touchesCancelled relies on to restore the state from before the drag.
    if (trackingStatus != 0)
        return;
    retrievePatchParams();
    updatePatching(false);
}

void HespaPatchPanel::updateCurrentCableInfo()
{
    // One bit per jack that can take a free cable end: all 13 when idle, bits 10 to 12 when a
    // source is sought (status 2), bits 0 to 9 when a destination is sought (status 1).
    uint32_t flags = (1u << kJacks) - 1;
    if (trackingStatus == 2)
        flags = ((1u << 3) - 1) << kFirstSource;
    else if (trackingStatus == 1)
        flags = (1u << kFirstSource) - 1;
    // XOR leaves just the jacks whose state changed, so going from idle to status 1 redisplays
    // only jacks 10 to 12. Callers must set trackingStatus before calling.
    for (int jack = 0; jack < kJacks; ++jack)
        if (((flags ^ jacksFlag) >> jack) & 1u)
            host_.redisplayJackIndicator(jackIndicatorRect(jack));
    jacksFlag = flags;
}

void HespaPatchPanel::updatePatchCableAnimation()
{
    if (!backgroundLayer || !currentTrackingLayer)
        return;
    struct Candidate {
        PatchPanelCableLayer* layer;
        bool* dirty;
    };
    const Candidate background{backgroundLayer.get(), &dirtyBackgroundLayer};
    const Candidate tracking{currentTrackingLayer.get(), &dirtyCurrentTrackingLayer};
    // The counter alternates which layer is tried first, so a layer that keeps asking to be drawn
    // can't starve the other. If both are dirty the background goes first whatever the counter
    // says.
    const bool backgroundFirst = timerCounter == 0 || (dirtyBackgroundLayer && dirtyCurrentTrackingLayer);
    const Candidate first = backgroundFirst ? background : tracking;
    const Candidate second = backgroundFirst ? tracking : background;
    for (const Candidate& c : {first, second}) {
        if (c.layer->needToDraw() || *c.dirty) {
            c.layer->updateLayerContents();
            *c.dirty = false;
            break;
        }
    }
    timerCounter ^= 1;
}

void HespaPatchPanel::resetDrag_()
{
    trackingStatus = 0;
    trackTargetJacks.clear();
    trackingTouch.reset();
}

// Yields nullptr when the tracked touch has expired or isn't in this set, which lets moves and
// lifts of other fingers pass without disturbing the drag.
std::shared_ptr<ui::Touch> HespaPatchPanel::trackedIn_(const ui::TouchSet& touches) const
{
    const auto tracked = trackingTouch.lock();
    if (!tracked)
        return nullptr;
    for (const auto& touch : touches)
        if (touch == tracked)
            return touch;
    return nullptr;
}

void HespaPatchPanel::touchesBegan(const ui::TouchSet& touches)
{
    if (trackingStatus != 0 || touches.empty())
        return;
    trackTargetJacks.clear();
    trackingTouch.reset();
    const auto& touch = touches.front();
    const int v = HitTest(touch->locationInView(page_));
    if (v < 0)
        return;
    trackingTouch = touch;
    connections_otherwise.clear();
    connections_tracking.clear();
    currentCables.clear();
    // Splits the connections by whether they end at the touched jack. A match becomes a held cable
    // anchored at its far jack; the rest go to connections_otherwise. If sources 10 and 11 both
    // feed jack 4, touching 4 picks up both and they move together.
    auto pickUp = [&](bool fromSource) {
        for (const auto& c : connections) {
            const int anchor = fromSource ? c.second : c.first;
            const int end = fromSource ? c.first : c.second;
            if (end == v) {
                trackTargetJacks.push_back(anchor);
                auto cable = makeCable_(anchor, v, cableHighlightColor);
                currentCables.push_back(cable);
                if (currentTrackingLayer)
                    currentTrackingLayer->attach(cable);
            } else {
                connections_otherwise.push_back(c);
            }
        }
    };
    // Status names the kind of jack the free end needs. Grabbing a patched source frees its source
    // end, so another source is sought (2); an unpatched source starts a new cable that needs a
    // destination (1). Destinations mirror this.
    if (isSource(v)) {
        trackingStatus = 2;
        pickUp(true);
        if (trackTargetJacks.empty())
            trackingStatus = 1;
    } else {
        trackingStatus = 1;
        pickUp(false);
        if (trackTargetJacks.empty())
            trackingStatus = 2;
    }
    if (trackTargetJacks.empty()) {
        trackTargetJacks.push_back(v);
        // A new cable starts with both ends on the touched jack; later moves shift only its end.
        auto cable = makeCable_(v, v, cableColor);
        currentCables.push_back(cable);
        if (currentTrackingLayer)
            currentTrackingLayer->attach(cable);
    }
    buildBackgroundLayer(connections_otherwise, false);
    updateCurrentTrackingLayer();
    updateBackgroundLayer();
    updateCurrentCableInfo();
}

void HespaPatchPanel::touchesMoved(const ui::TouchSet& touches)
{
    if (trackingStatus == 0)
        return;
    const auto touch = trackedIn_(touches);
    if (!touch)
        return;
    // Starts without the held cables, so while the finger is over no suitable jack their sources
    // are written as unpatched, and the change takes effect during the drag.
    Connections working = connections_otherwise;
    connections_tracking.clear();
    const cg::Point location = touch->locationInView(page_);
    cg::Rect r = calcRect(location);
    const int h = HitTest(location);
    bool fits = false;
    if (trackingStatus == 1) {
        for (int anchor : trackTargetJacks)
            connections_tracking.emplace_back(anchor, -1);
        fits = isDestination(h);
        // A destination already fed by a cable outside the drag is refused, so the free end stays
        // under the finger instead of snapping to the jack.
        if (fits && !endsAt(connections_otherwise, h)) {
            r = calcJackRect(h);
            for (int anchor : trackTargetJacks)
                working.emplace_back(anchor, h);
            for (auto& c : connections_tracking)
                c.second = h;
        }
    } else {
        for (int anchor : trackTargetJacks)
            connections_tracking.emplace_back(-1, anchor);
        fits = isSource(h);
        if (fits) {
            r = calcJackRect(h);
            // Appended last on purpose: if source h already has a cable, changePatchValues lets
            // this newer entry replace it.
            for (int anchor : trackTargetJacks)
                working.emplace_back(h, anchor);
            for (auto& c : connections_tracking)
                c.first = h;
        }
    }
    for (const auto& cable : currentCables) {
        cable->setColor(fits ? cableHighlightColor : cableColor);
        cable->setEndRect(r);
    }
    updateCurrentTrackingLayer();
    changePatchValues(working);
    updateCurrentCableInfo();
}

void HespaPatchPanel::touchesEnded(const ui::TouchSet& touches)
{
    if (trackingStatus == 0)
        return;
    const auto touch = trackedIn_(touches);
    if (!touch)
        return;
    if (currentTrackingLayer)
        currentTrackingLayer->disposeAll();
    // The drop is judged afresh from the final position. Without a valid jack there, the held
    // cables are simply left out, which is how pulling a cable off unpatches it.
    connections = connections_otherwise;
    const int h = HitTest(touch->locationInView(page_));
    if (trackingStatus == 1 && isDestination(h) && !endsAt(connections_otherwise, h)) {
        for (int anchor : trackTargetJacks)
            connections.emplace_back(anchor, h);
    } else if (trackingStatus == 2 && isSource(h)) {
        for (int anchor : trackTargetJacks)
            connections.emplace_back(h, anchor);
    }
    buildBackgroundLayer(connections, false);
    updateBackgroundLayer();
    updateCurrentTrackingLayer();
    currentCables.clear();
    // Written before resetDrag_, so a patchParamChanged call caused by these writes is still
    // ignored and can't rebuild from a half-written set.
    changePatchValues(connections);
    resetDrag_();
    updateCurrentCableInfo();
    // Reading the values back reduces the list to one cable per source, dropping one that was
    // replaced by a drop on an occupied source.
    retrievePatchParams();
    updatePatching(false);
}

void HespaPatchPanel::touchesCancelled(const ui::TouchSet&)
{
    if (trackingStatus == 0)
        return;
    if (currentTrackingLayer)
        currentTrackingLayer->disposeAll();
    // The drag never altered connections, so it still holds the patch from before the touch;
    // writing it back undoes the provisional values set by touchesMoved.
    buildBackgroundLayer(connections, false);
    updateBackgroundLayer();
    updateCurrentTrackingLayer();
    currentCables.clear();
    changePatchValues(connections);
    resetDrag_();
    updateCurrentCableInfo();
    retrievePatchParams();
    updatePatching(false);
}

// Unlike touchesCancelled, this writes nothing to the host: it drops the drag and adopts whatever
// values the parameters hold now, including any set by earlier moves.
void HespaPatchPanel::cancelTrackingPatch()
{
    if (trackingStatus == 0)
        return;
    if (currentTrackingLayer)
        currentTrackingLayer->disposeAll();
    updateCurrentTrackingLayer();
    currentCables.clear();
    resetDrag_();
    updateCurrentCableInfo();
    retrievePatchParams();
    updatePatching(false);
}
