/*
 * Plays one chord at a time from a row of keys, each standing for an entry of chordTable_. The
 * most recent finger decides: its position is looked up in the key views, and a chord other than
 * the current one goes through switchTo_, which ends the old chord before starting the new. Two
 * sets of counters run side by side: noteCount_ pairs the note ons and offs sent to the delegate,
 * and chordNoteCount_ tells which roots are drawn as pressed. finishTracking and resetNoteStatus
 * bring both back to zero.
 */
#include "ui/SVScaledChordPad.h"

#include <algorithm>

#include "foundation/HostClock.h"

namespace {

bool isMidiNote(int32_t note) {
    // The unsigned cast turns -1 into a huge number, so one comparison refuses both negative notes
    // and those above 127.
    return uint32_t(note) < 128u;
}

} // namespace

scale::Chord SVScaledChordPad::noChord() {
    // The -1 notes and root are refused by isMidiNote, so switching away from this chord on the
    // first touch sends no note off.
    return scale::Chord{{-1, -1, -1, -1, 0}, 4, -1};
}

SVScaledChordPad::SVScaledChordPad() : SVScaledChordPad(cg::Rect()) {}

SVScaledChordPad::SVScaledChordPad(const cg::Rect& frame) : SVScaledPad(frame) {
    trackingTouches_.reserve(10);
}

SVScaledChordPad::~SVScaledChordPad() {
    // Must run while delegate_ is still set, because noteOff sends nothing without it and sounding
    // notes would hang.
    finishTracking();
    delegate_ = nullptr;
    trackingTouches_.clear();
    for (const auto& view : keyViews())
        if (view)
            view->removeFromSuperview();
    baseView()->removeFromSuperview();
    rootView()->removeFromSuperview();
}

int32_t SVScaledChordPad::chordNoteCount(int32_t root) const {
    return isMidiNote(root) ? chordNoteCount_[size_t(root)] : 0;
}

int32_t SVScaledChordPad::noteCount(int32_t note) const {
    return isMidiNote(note) ? noteCount_[size_t(note)] : 0;
}

void SVScaledChordPad::setUpScaleTable() {
    chordTable_.clear();
    if (!scale())
        return;
    // Roots rise with the index; the walk is bounded in case a host's tables are empty.
    for (int32_t i = 0; i < int32_t(kMaxKeys) * 2; ++i) {
        const scale::Chord chord = scale()->GetSorvikChord(i, 0);
        if (chord.Key > 127)
            break;
        chordTable_.push_back(chord);
    }
    // The position in this table is the index a key view carries. Chords with equal roots keep the
    // order in which the scale gave them.
    std::stable_sort(chordTable_.begin(), chordTable_.end(),
                     [](const scale::Chord& a, const scale::Chord& b) { return a.Key < b.Key; });
    if (chordTable_.size() > kMaxKeys)
        chordTable_.resize(kMaxKeys);
}

void SVScaledChordPad::setupViews() {
    // The table comes first, since updateKeyView_ reads it by index without a check of its own.
    setUpScaleTable();
    layoutKeys_();
}

void SVScaledChordPad::updateDisplayAnimated(bool animated) {
    slideToOctavePosition_(animated);
}

void SVScaledChordPad::reloadKeyboardAnimated(bool animated) {
    fadeAndReload_(animated);
}

void SVScaledChordPad::updateKeyView_(SVScaledKeyView& view, size_t index) {
    const int32_t root = chordTable_[index].Key;
    applyKeyLook_(view, root);
    view.setNoteNumber(root);
    view.setNoteIndex(int64_t(index));
    // Taken from the counter, so a view that is given another root while a chord is held shows the
    // right state at once.
    view.setKeyDown(chordNoteCount(root) > 0);
}

std::optional<scale::Chord> SVScaledChordPad::hitKeyboardTest(cg::Point point) const {
    // Keys lying outside the visible root area must not react, even where their own bounds contain
    // the point.
    if (!rootView()->bounds().contains(convertPointToView(point, rootView().get())))
        return std::nullopt;
    for (const auto& view : keyViews()) {
        if (!view || view->isHidden())
            continue;
        if (!view->bounds().contains(convertPointToView(point, view.get())))
            continue;
        const int64_t index = view->noteIndex();
        // A view may carry an index that the present table no longer reaches, for example after a
        // change to a shorter one.
        if (index < 0 || size_t(index) >= chordTable_.size())
            return std::nullopt;
        return chordTable_[size_t(index)];
    }
    return std::nullopt;
}

void SVScaledChordPad::touchesBegan(const ui::TouchSet& touches, const ui::Event* event) {
    if (!isUserInteractionEnabled())
        return;
    isTracking_ = true;
    for (const auto& touch : touches)
        touchBegan(touch);
    SVScaledPad::touchesBegan(touches, event);
}

void SVScaledChordPad::touchesMoved(const ui::TouchSet& touches, const ui::Event* event) {
    if (!isUserInteractionEnabled())
        return;
    for (const auto& touch : touches)
        touchMoved(touch);
    SVScaledPad::touchesMoved(touches, event);
}

void SVScaledChordPad::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
    // Done even when interaction is off, so that no lifted finger stays in the list.
    for (const auto& touch : touches)
        std::erase(trackingTouches_, touch);
    // The chord under the most recent remaining finger takes over; a hidden pad whose
    // touch handling is off only lets its fingers go.
    if (!trackingTouches_.empty()) {
        if (isUserInteractionEnabled())
            switchAt_(trackingTouches_.back()->locationInView(this));
    } else {
        finishTracking();
    }
    SVScaledPad::touchesEnded(touches, event);
}

void SVScaledChordPad::touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) {
    // A cancel drops every finger, not just those in the set, and silences the pad.
    finishTracking();
    SVScaledPad::touchesCancelled(touches, event);
}

void SVScaledChordPad::touchBegan(const std::shared_ptr<ui::Touch>& touch) {
    trackingTouches_.push_back(touch);
    switchAt_(touch->locationInView(this));
}

void SVScaledChordPad::touchMoved(const std::shared_ptr<ui::Touch>& touch) {
    // Only the most recent finger decides; moving off every pad keeps the chord.
    if (trackingTouches_.empty() || trackingTouches_.back() != touch)
        return;
    switchAt_(touch->locationInView(this));
}

void SVScaledChordPad::switchAt_(cg::Point location) {
    const std::optional<scale::Chord> hit = hitKeyboardTest(location);
    // Without the comparison each small move within a key would strike the chord again.
    if (hit && !(*hit == currentChord_))
        switchTo_(*hit);
}

void SVScaledChordPad::switchTo_(const scale::Chord& chord) {
    const uint64_t t = fnd::hostTime();
    const scale::Chord old = currentChord_;
    // Off comes before on because the chords may share notes. Going from 60, 64, 67 to 57, 60, 64,
    // note 60 gets its off and then a new on; in the other order the late off could cut the new
    // note.
    prepareTriggerOff(old.Key);
    triggerOffChord(old, t);
    const int32_t velocity = retrieveFixedVelocity();
    prepareTriggerOn(chord.Key, velocity);
    triggerOnChord(chord, velocity, t);
    // The root counters are already updated here, and animateKeyboardFor relies on that to decide
    // whether a key may change.
    animateKeyboardFor(old.Key, false);
    animateKeyboardFor(chord.Key, true);
    currentChord_ = chord;
    // A sounding chord always belongs to a sequence that finishTracking ends, also when a
    // reset came while fingers stayed on the pad.
    isTracking_ = true;
}

void SVScaledChordPad::finishTracking() {
    trackingTouches_.clear();
    if (isTracking_) {
        triggerOffChord(currentChord_, fnd::hostTime());
        animateKeyboardOff();
        currentChord_ = noChord();
        isTracking_ = false;
    }
    // Outside the condition, so notes still counted are ended even if no touch sequence was
    // running.
    allNoteOff(fnd::hostTime());
}

void SVScaledChordPad::resetNoteStatus() {
    const uint64_t t = fnd::hostTime();
    triggerOffChord(currentChord_, t);
    animateKeyboardOff();
    allNoteOff(t);
    // trackingTouches_ is kept: with the current chord cleared, the next move of a finger still
    // down on a key sounds its chord again.
    currentChord_ = noChord();
    isTracking_ = false;
}

void SVScaledChordPad::noteOn(int32_t note, int32_t velocity, uint64_t timeStamp) {
    // Velocity 0 means note off, as in MIDI.
    if (velocity == 0) {
        noteOff(note, timeStamp);
        return;
    }
    if (!isMidiNote(note) || !delegate_)
        return;
    // Counted only when it is really sent, so each on has exactly one off to come; a note struck
    // twice needs two.
    ++noteCount_[size_t(note)];
    delegate_->scaledChordPadNoteOn(*this, note, velocity, timeStamp);
}

void SVScaledChordPad::noteOff(int32_t note, uint64_t timeStamp) {
    if (!isMidiNote(note) || !delegate_ || noteCount_[size_t(note)] <= 0)
        return;
    --noteCount_[size_t(note)];
    delegate_->scaledChordPadNoteOff(*this, note, timeStamp);
}

void SVScaledChordPad::allNoteOff(uint64_t timeStamp) {
    for (int32_t note = 0; note < int32_t(kMaxKeys); ++note) {
        // Works on a copy of the count, because noteOff lowers the stored one: a note held three
        // times gets three offs.
        for (int32_t n = noteCount_[size_t(note)]; n > 0; --n)
            noteOff(note, timeStamp);
        // noteOff leaves the count alone when there is no delegate, so it is cleared here in any
        // case.
        noteCount_[size_t(note)] = 0;
    }
}

void SVScaledChordPad::triggerOnChord(const scale::Chord& chord, int32_t velocity, uint64_t timeStamp) {
    // Keeps the index within the chord's note array whatever count the chord carries.
    const int32_t count = std::clamp(chord.Count, 0, scale::kMaxChordNotes);
    for (int32_t i = 0; i < count; ++i)
        noteOn(chord.Notes[size_t(i)], velocity, timeStamp);
}

void SVScaledChordPad::triggerOffChord(const scale::Chord& chord, uint64_t timeStamp) {
    const int32_t count = std::clamp(chord.Count, 0, scale::kMaxChordNotes);
    for (int32_t i = 0; i < count; ++i)
        noteOff(chord.Notes[size_t(i)], timeStamp);
}

void SVScaledChordPad::prepareTriggerOn(int32_t root, int32_t velocity) {
    if (velocity == 0) {
        prepareTriggerOff(root);
        return;
    }
    if (isMidiNote(root))
        ++chordNoteCount_[size_t(root)];
}

void SVScaledChordPad::prepareTriggerOff(int32_t root) {
    if (isMidiNote(root) && chordNoteCount_[size_t(root)] > 0)
        --chordNoteCount_[size_t(root)];
}

void SVScaledChordPad::animateKeyboardFor(int32_t root, bool on) {
    // A key goes up only when its root's count has fallen to zero; a root held twice stays down
    // after one release. The loop runs through all views, so keys sharing a root change together.
    const bool down = chordNoteCount(root) > 0;
    for (const auto& view : keyViews()) {
        if (!view || view->noteNumber() != root)
            continue;
        if (on && down)
            view->setKeyDown(true);
        else if (!on && !down)
            view->setKeyDown(false);
    }
}

void SVScaledChordPad::animateKeyboardOff() {
    // The counters are cleared along with the views; otherwise a later updateKeyView_ would draw
    // released keys as pressed.
    chordNoteCount_.fill(0);
    releaseAllKeyViews_();
}
