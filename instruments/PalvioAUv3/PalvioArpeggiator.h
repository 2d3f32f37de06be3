#pragma once

// The arpeggiator of the Palvio tone generator: the keys held (or latched) and the
// scan that picks the next one in one of four orders over one or more octaves. It has
// no clock of its own; the tone generator calls Step at every completed MG 2 cycle and
// plays what it answers.

#include <array>
#include <cstdint>

namespace velmar::sorvik::plugin::palvio {

class PalvioArpeggiator {
public:
    static constexpr int kKeys = 128;

    // "Arp Mode" values.
    enum Mode : int { kUpDown = 0, kDown = 1, kUp = 2, kRandom = 3 };

    struct Note {
        int note = 0;
        int velocity = 0;
    };

    // Puts the scan at the start of the mode: "UP" and "UP/DOWN" below the lowest key,
    // "DOWN" above the highest; "RANDOM" keeps its position.
    void ResetScan(int mode, int range) noexcept;
    // Clears the key-down table, the latch table and both counts.
    void ResetNoteOnLatch() noexcept;

    // A key goes down: both tables take its velocity.
    void KeyDown(int key, int velocity) noexcept;
    // A key goes up: it leaves the key-down table; the latch table keeps it.
    void KeyUp(int key) noexcept;
    void CopyKeyDownToLatch() noexcept;

    // One step: the next note from the latch table (latch on) or the key-down table.
    // False when that table is empty, so nothing is to be played.
    bool Step(int mode, int range, Note& next) noexcept;

    bool SwitchOn() const noexcept { return switch_ != 0; }
    void SetSwitch(bool on) noexcept { switch_ = on ? 1 : 0; }
    bool LatchOn() const noexcept { return latch_ != 0; }
    void SetLatch(bool on) noexcept { latch_ = on ? 1 : 0; }

    bool KeyHeld(int key) const noexcept {
        return key >= 0 && key < kKeys && keyDown_[std::size_t(key)] != 0;
    }
    int KeyDownCount() const noexcept { return keyDownCount_; }
    int LatchCount() const noexcept { return latchCount_; }
    int LatchVelocity(int key) const noexcept {
        return key >= 0 && key < kKeys ? latchTable_[std::size_t(key)] : 0;
    }
    int StepIndex() const noexcept { return stepIndex_; }
    int LastKey() const noexcept { return lastKey_; }
    int Octave() const noexcept { return octave_; }
    int Direction() const noexcept { return direction_; }
    uint16_t RandomState() const noexcept { return randomState_; }

private:
    using Table = std::array<int, kKeys>;

    bool ScanUp_(const Table& table, int range, bool turnAtTop, Note& next) noexcept;
    bool ScanDown_(const Table& table, int range, bool turnAtBottom, Note& next) noexcept;
    Note Random_(const Table& table, int count, int range) noexcept;

    Table keyDown_{};
    Table latchTable_{};
    int keyDownCount_ = 0;
    int latchCount_ = 0;

    int stepIndex_ = 0;
    int lastKey_ = 0;
    int octave_ = 1;
    int direction_ = 0; // 0 up, 1 down
    uint16_t randomState_ = 0x6D70;
    int switch_ = 0;
    int latch_ = 0;
};

} // namespace velmar::sorvik::plugin::palvio
