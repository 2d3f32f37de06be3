// The on-screen keyboard that plays in a scale: the notes of the current scale as
// equal-width keys in ascending pitch, a window of `octaveRange` octaves plus one key
// that starts at the host's octave position. Each finger holds its own note; a finger
// sliding across the keys plays the notes it crosses. Notes and the finger's vertical
// position go to the delegate (the instrument editor). Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/SVScaledPad.h"
#include "ui/Touch.h"

class SVScaledKeyboardPad;

// Every operation is optional; time stamps are host ticks read when the touch was handled.
class SVScaledKeyboardPadDelegate {
public:
    virtual ~SVScaledKeyboardPadDelegate() = default;
    virtual void scaledKeyboardNoteOn(SVScaledKeyboardPad&, int32_t /*note*/, int32_t /*velocity*/,
                                      uint64_t /*timeStamp*/) {}
    virtual void scaledKeyboardNoteOff(SVScaledKeyboardPad&, int32_t /*note*/, uint64_t /*timeStamp*/) {}
    // y from 0 (top of the key) to 1 (bottom).
    virtual void scaledKeyboardControlY(SVScaledKeyboardPad&, double /*y*/, uint64_t /*timeStamp*/) {}
};

class SVScaledKeyboardPad : public SVScaledPad {
public:
    // One finger on the keyboard and the note it holds (-1: none).
    struct TrackingEntry {
        std::shared_ptr<ui::Touch> touch;
        int32_t note = -1;
        int32_t velocity = 0;
    };
    struct Hit {
        int32_t note = -1;
        int32_t velocity = 0;
        double y = 0.0;
    };

    SVScaledKeyboardPad();
    explicit SVScaledKeyboardPad(const cg::Rect& frame);
    // No note-off reaches the delegate from here: it is cleared first.
    ~SVScaledKeyboardPad() override;

    // Not owned.
    SVScaledKeyboardPadDelegate* delegate() const { return delegate_; }
    void setDelegate(SVScaledKeyboardPadDelegate* delegate) { delegate_ = delegate; }

    void setupViews() override;
    void updateDisplayAnimated(bool animated) override;
    void reloadKeyboardAnimated(bool animated) override;
    // Releases everything held.
    void resetNoteStatus() { finishTracking(); }

    const std::vector<int32_t>& noteTable() const { return noteTable_; }
    // How often each note is held on this keyboard now.
    int32_t noteCount(int32_t note) const;
    bool isTracking() const override { return isTracking_; }
    const std::vector<TrackingEntry>& trackingInfo() const { return trackingInfo_; }

    // A point in the keyboard's coordinates.
    Hit hitKeyboardTest(cg::Point point) const;

    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

protected:
    size_t keyCount_() const override { return noteTable_.size(); }
    void updateKeyView_(SVScaledKeyView& view, size_t index) override;

private:
    void setUpScaleTable();
    void touchBegan(const std::shared_ptr<ui::Touch>& touch, uint64_t timeStamp);
    void touchMoved(const std::shared_ptr<ui::Touch>& touch, uint64_t timeStamp);
    void touchEnded(const std::shared_ptr<ui::Touch>& touch);
    void finishTracking();
    void triggerOn(int32_t note, int32_t velocity, uint64_t timeStamp);
    void triggerOff(int32_t note, uint64_t timeStamp);
    void refreshKeyDownState(int32_t note);
    void controlYParam(double y, uint64_t timeStamp);
    void animateKeyboardOff();

    std::vector<int32_t> noteTable_;
    std::array<int32_t, kMaxKeys> noteCount_{};
    bool isTracking_ = false;
    SVScaledKeyboardPadDelegate* delegate_ = nullptr;
    std::vector<TrackingEntry> trackingInfo_;
};
