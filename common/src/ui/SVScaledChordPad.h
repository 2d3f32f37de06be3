// The chord surface: one pad per chord the scale host offers on each step, laid out and
// scrolled like the scaled keyboard. One chord sounds at a time, always the chord under
// the most recent finger; touching or sliding onto another pad releases the sounding
// chord and plays the new one. A note-off never leaves without an earlier note-on from
// this pad. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "scale/Chord.h"
#include "ui/SVScaledPad.h"
#include "ui/Touch.h"

class SVScaledChordPad;

class SVScaledChordPadDelegate {
public:
    virtual ~SVScaledChordPadDelegate() = default;
    virtual void scaledChordPadNoteOn(SVScaledChordPad& pad, int32_t note, int32_t velocity,
                                      uint64_t timeStamp) = 0;
    virtual void scaledChordPadNoteOff(SVScaledChordPad& pad, int32_t note, uint64_t timeStamp) = 0;
};

class SVScaledChordPad : public SVScaledPad {
public:
    // No notes and no root in 0..127: releasing it sends nothing.
    static scale::Chord noChord();

    SVScaledChordPad();
    explicit SVScaledChordPad(const cg::Rect& frame);
    // The delegate still hears the note-offs of a chord that is sounding.
    ~SVScaledChordPad() override;

    // Held weakly: not owned, and cleared by its owner before it goes.
    SVScaledChordPadDelegate* delegate() const { return delegate_; }
    void setDelegate(SVScaledChordPadDelegate* delegate) { delegate_ = delegate; }

    void setupViews() override;
    void updateDisplayAnimated(bool animated) override;
    void reloadKeyboardAnimated(bool animated) override;
    // Releases the sounding chord and every note of this pad, and shows every pad released.
    void resetNoteStatus();

    const std::vector<scale::Chord>& chordTable() const { return chordTable_; }
    const scale::Chord& currentChord() const { return currentChord_; }
    bool isTracking() const override { return isTracking_; }
    // Pads with this root held now.
    int32_t chordNoteCount(int32_t root) const;
    // Note-ons sent for this note and not yet released.
    int32_t noteCount(int32_t note) const;

    // The chord of the pad under a point in the pad's coordinates, or none.
    std::optional<scale::Chord> hitKeyboardTest(cg::Point point) const;

    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

protected:
    size_t keyCount_() const override { return chordTable_.size(); }
    void updateKeyView_(SVScaledKeyView& view, size_t index) override;

private:
    void setUpScaleTable();
    void touchBegan(const std::shared_ptr<ui::Touch>& touch);
    void touchMoved(const std::shared_ptr<ui::Touch>& touch);
    void switchAt_(cg::Point location);
    void switchTo_(const scale::Chord& chord);
    void finishTracking();
    void noteOn(int32_t note, int32_t velocity, uint64_t timeStamp);
    void noteOff(int32_t note, uint64_t timeStamp);
    void allNoteOff(uint64_t timeStamp);
    void triggerOnChord(const scale::Chord& chord, int32_t velocity, uint64_t timeStamp);
    void triggerOffChord(const scale::Chord& chord, uint64_t timeStamp);
    void prepareTriggerOn(int32_t root, int32_t velocity);
    void prepareTriggerOff(int32_t root);
    void animateKeyboardFor(int32_t root, bool on);
    void animateKeyboardOff();

    std::vector<scale::Chord> chordTable_;
    std::array<int32_t, kMaxKeys> chordNoteCount_{};
    std::array<int32_t, kMaxKeys> noteCount_{};
    bool isTracking_ = false;
    SVScaledChordPadDelegate* delegate_ = nullptr;
    std::vector<std::shared_ptr<ui::Touch>> trackingTouches_;
    scale::Chord currentChord_ = noChord();
};
