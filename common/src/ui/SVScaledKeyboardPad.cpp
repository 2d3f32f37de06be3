/*
 * Turns finger touches into notes of the current scale. Each touch is hit-tested against the
 * visible key views, recorded in trackingInfo_ with the note found, and passed to triggerOn and
 * triggerOff, which keep the per-note counts, redraw the keys and tell the delegate. The delegate
 * can call back into the keyboard, so the entries are brought up to date before it hears of a
 * note. The layout side rebuilds noteTable_ from the scale host and leaves placing the key views
 * to the base class.
 */
#include "ui/SVScaledKeyboardPad.h"

#include <algorithm>

#include "foundation/HostClock.h"

namespace {

bool isMidiNote(int32_t note) {
    // A negative note wraps to a large unsigned value, so one comparison rejects both ends: -1,
    // the mark for no key, becomes 4294967295.
    return uint32_t(note) < 128u;
}

} // namespace

SVScaledKeyboardPad::SVScaledKeyboardPad() : SVScaledKeyboardPad(cg::Rect()) {}

SVScaledKeyboardPad::SVScaledKeyboardPad(const cg::Rect& frame) : SVScaledPad(frame) {
    trackingInfo_.reserve(10);
}

SVScaledKeyboardPad::~SVScaledKeyboardPad() {
    delegate_ = nullptr;
    finishTracking();
    for (const auto& view : keyViews())
        if (view)
            view->removeFromSuperview();
    baseView()->removeFromSuperview();
    rootView()->removeFromSuperview();
}

int32_t SVScaledKeyboardPad::noteCount(int32_t note) const {
    return isMidiNote(note) ? noteCount_[size_t(note)] : 0;
}

void SVScaledKeyboardPad::setUpScaleTable() {
    noteTable_.clear();
    // Without a host the table stays empty, and the layout then hides whatever key views exist.
    if (!scale())
        return;
    // The steps of the scale from the lowest note up to 127; a bounded walk guards a host
    // whose step table is empty.
    for (int32_t i = 0; i < int32_t(kMaxKeys) * 2; ++i) {
        const int32_t note = scale()->GetNote(i, 0);
        if (note >= int32_t(kMaxKeys))
            break;
        noteTable_.push_back(note);
    }
}

void SVScaledKeyboardPad::setupViews() {
    setUpScaleTable();
    layoutKeys_();
}

void SVScaledKeyboardPad::updateDisplayAnimated(bool animated) {
    slideToOctavePosition_(animated);
}

void SVScaledKeyboardPad::reloadKeyboardAnimated(bool animated) {
    fadeAndReload_(animated);
}

void SVScaledKeyboardPad::updateKeyView_(SVScaledKeyView& view, size_t index) {
    const int32_t note = noteTable_[index];
    applyKeyLook_(view, note);
    view.setNoteNumber(note);
    view.setNoteIndex(int64_t(index));
    // A view is reused for another note after a scale change, so the pressed state is taken afresh
    // from the count.
    view.setKeyDown(noteCount(note) > 0);
}

SVScaledKeyboardPad::Hit SVScaledKeyboardPad::hitKeyboardTest(cg::Point point) const {
    Hit hit;
    const cg::Point inRoot = convertPointToView(point, rootView().get());
    // Keys scrolled out of the window still have frames, so the point must first lie inside the
    // clipping root view.
    if (!rootView()->bounds().contains(inRoot))
        return hit;
    for (const auto& view : keyViews()) {
        if (!view || view->isHidden())
            continue;
        const cg::Point inKey = convertPointToView(point, view.get());
        if (!view->bounds().contains(inKey))
            continue;
        const cg::Rect k = view->bounds().inset({8.0, 0.0, 8.0, 0.0});
        // Without height the division has no meaning and y stays 0; the clamp covers points on the
        // key but outside the inset area.
        if (k.size.height > 0.0)
            hit.y = std::clamp((inKey.y - k.minY()) / k.size.height, 0.0, 1.0);
        hit.note = int32_t(view->noteNumber());
        hit.velocity = retrieveFixedVelocity();
        return hit;
    }
    return hit;
}

void SVScaledKeyboardPad::touchesBegan(const ui::TouchSet& touches, const ui::Event*) {
    if (!isUserInteractionEnabled())
        return;
    // One time stamp serves the whole event, so fingers that land together start their notes on
    // the same tick.
    const uint64_t t = fnd::hostTime();
    for (const auto& touch : touches)
        touchBegan(touch, t);
}

void SVScaledKeyboardPad::touchesMoved(const ui::TouchSet& touches, const ui::Event*) {
    if (!isUserInteractionEnabled())
        return;
    const uint64_t t = fnd::hostTime();
    for (const auto& touch : touches)
        touchMoved(touch, t);
}

void SVScaledKeyboardPad::touchesEnded(const ui::TouchSet& touches, const ui::Event*) {
    if (!isUserInteractionEnabled())
        return;
    for (const auto& touch : touches)
        touchEnded(touch);
    if (trackingInfo_.empty())
        finishTracking();
}

void SVScaledKeyboardPad::touchesCancelled(const ui::TouchSet&, const ui::Event*) {
    finishTracking();
}

void SVScaledKeyboardPad::touchBegan(const std::shared_ptr<ui::Touch>& touch, uint64_t timeStamp) {
    isTracking_ = true;
    const Hit hit = hitKeyboardTest(touch->locationInView(this));
    controlYParam(hit.y, timeStamp);
    // Recorded also when no key was hit, so a later slide onto a key plays it.
    trackingInfo_.push_back({touch, hit.note, hit.velocity});
    triggerOn(hit.note, hit.velocity, timeStamp);
}

// A finger sliding from 60 to 62 at tick 1000 sends note-on 62 at 1000 and note-off 60 at 1001.
// Sliding off the keys gives note -1, which triggerOn ignores, so only the release goes out.
void SVScaledKeyboardPad::touchMoved(const std::shared_ptr<ui::Touch>& touch, uint64_t timeStamp) {
    // By index: a delegate may reset the keyboard while it is told of a note.
    for (size_t i = 0; i < trackingInfo_.size(); ++i) {
        if (trackingInfo_[i].touch != touch)
            continue;
        const Hit hit = hitKeyboardTest(touch->locationInView(this));
        controlYParam(hit.y, timeStamp);
        // controlYParam may have led to a reset that emptied the list, so the index is checked
        // again before use.
        if (i >= trackingInfo_.size() || hit.note == trackingInfo_[i].note)
            continue;
        // The new note sounds before the old one is released, one tick later.
        const int32_t old = trackingInfo_[i].note;
        trackingInfo_[i] = {touch, hit.note, hit.velocity};
        triggerOn(hit.note, hit.velocity, timeStamp);
        triggerOff(old, timeStamp + 1);
    }
}

void SVScaledKeyboardPad::touchEnded(const std::shared_ptr<ui::Touch>& touch) {
    const uint64_t t = fnd::hostTime();
    std::vector<int32_t> released;
    // The entries go before the delegate hears a note-off, so a reset from inside that call finds
    // them gone.
    std::erase_if(trackingInfo_, [&](const TrackingEntry& entry) {
        if (entry.touch != touch)
            return false;
        released.push_back(entry.note);
        return true;
    });
    for (const int32_t note : released)
        triggerOff(note, t);
}

void SVScaledKeyboardPad::finishTracking() {
    const uint64_t t = fnd::hostTime();
    // Taken out first so a delegate that resets the keyboard meanwhile finds nothing to release twice.
    const std::vector<TrackingEntry> entries = std::move(trackingInfo_);
    trackingInfo_.clear();
    for (const auto& entry : entries)
        triggerOff(entry.note, t);
    // Runs after the releases because it zeroes the counts that triggerOff lowers.
    animateKeyboardOff();
    isTracking_ = false;
}

void SVScaledKeyboardPad::triggerOn(int32_t note, int32_t velocity, uint64_t timeStamp) {
    if (!isMidiNote(note))
        return;
    if (velocity == 0) {
        triggerOff(note, timeStamp);
        return;
    }
    // Counts let two fingers share a key: the second note-on raises note 60 to 2, and the first
    // lift leaves 1, so the key stays drawn down.
    ++noteCount_[size_t(note)];
    refreshKeyDownState(note);
    if (delegate_)
        delegate_->scaledKeyboardNoteOn(*this, note, velocity, timeStamp);
}

void SVScaledKeyboardPad::triggerOff(int32_t note, uint64_t timeStamp) {
    if (!isMidiNote(note))
        return;
    if (noteCount_[size_t(note)] > 0)
        --noteCount_[size_t(note)];
    refreshKeyDownState(note);
    if (delegate_)
        delegate_->scaledKeyboardNoteOff(*this, note, timeStamp);
}

// Hidden views are passed over because they can keep the note number of an earlier, longer table.
void SVScaledKeyboardPad::refreshKeyDownState(int32_t note) {
    for (const auto& view : keyViews())
        if (view && !view->isHidden() && view->noteNumber() == note)
            view->setKeyDown(noteCount(note) > 0);
}

void SVScaledKeyboardPad::controlYParam(double y, uint64_t timeStamp) {
    if (delegate_)
        delegate_->scaledKeyboardControlY(*this, y, timeStamp);
}

void SVScaledKeyboardPad::animateKeyboardOff() {
    noteCount_.fill(0);
    releaseAllKeyViews_();
}
