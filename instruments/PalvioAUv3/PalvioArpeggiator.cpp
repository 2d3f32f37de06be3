/*
 * Keeps two velocity tables indexed by key, one for held keys and one that also retains released
 * ones, and picks one note per step from either. Key events fill the tables and their counts; Step
 * chooses the table by the latch flag and passes it to an upward, downward or random pick. The two
 * scans share position, last key, octave and direction, so a step resumes where the previous one
 * stopped.
 */
#include "PalvioAUv3/PalvioArpeggiator.h"

#include <algorithm>

namespace velmar::sorvik::plugin::palvio {

// Sets only the scan state; the tables, their counts and the random register stay as they are.
void PalvioArpeggiator::ResetScan(int mode, int range) noexcept {
    switch (mode) {
    case kUpDown:
    case kUp:
        stepIndex_ = 0;
        lastKey_ = 0;
        octave_ = 1;
        direction_ = 0;
        break;
    case kDown:
        stepIndex_ = kKeys - 1;
        lastKey_ = kKeys - 1;
        // A falling scan begins in the top octave: range 3 gives octave 3, which adds 24 semitones
        // to the key.
        octave_ = std::max(range, 1);
        direction_ = 1;
        break;
    default:
        break;
    }
}

void PalvioArpeggiator::ResetNoteOnLatch() noexcept {
    keyDown_.fill(0);
    latchTable_.fill(0);
    keyDownCount_ = 0;
    latchCount_ = 0;
}

// Zero marks an unset key in both tables, so a velocity of 0 or less is refused.
void PalvioArpeggiator::KeyDown(int key, int velocity) noexcept {
    if (key < 0 || key >= kKeys || velocity <= 0)
        return;
    int& down = keyDown_[std::size_t(key)];
    // Counted only when the entry goes from zero to set; a repeated key down just replaces the
    // velocity.
    if (down == 0)
        ++keyDownCount_;
    down = velocity;
    int& latched = latchTable_[std::size_t(key)];
    if (latched == 0)
        ++latchCount_;
    latched = velocity;
}

void PalvioArpeggiator::KeyUp(int key) noexcept {
    if (key < 0 || key >= kKeys)
        return;
    int& down = keyDown_[std::size_t(key)];
    if (down != 0) {
        keyDownCount_ = std::max(keyDownCount_ - 1, 0);
        down = 0;
    }
}

// Drops released keys from the latch. The count must follow the table, as Step relies on it to
// detect an empty one.
void PalvioArpeggiator::CopyKeyDownToLatch() noexcept {
    latchTable_ = keyDown_;
    latchCount_ = keyDownCount_;
}

bool PalvioArpeggiator::Step(int mode, int range, Note& next) noexcept {
    const Table& table = latch_ != 0 ? latchTable_ : keyDown_;
    const int count = latch_ != 0 ? latchCount_ : keyDownCount_;
    if (count <= 0)
        return false;
    range = std::max(range, 1);
    switch (mode) {
    case kUp:
        return ScanUp_(table, range, false, next);
    case kDown:
        return ScanDown_(table, range, false, next);
    case kUpDown:
        return direction_ == 0 ? ScanUp_(table, range, true, next) : ScanDown_(table, range, true, next);
    default:
        next = Random_(table, count, range);
        return true;
    }
}

// Scans upwards for the next set key; past key 127 the scan moves up an octave (or
// back to the first), or, for "UP/DOWN" at the top octave, repeats the last key and
// turns downwards. The count is above 0, so some key is set and the scan ends.
bool PalvioArpeggiator::ScanUp_(const Table& table, int range, bool turnAtTop, Note& next) noexcept {
    int index = stepIndex_;
    for (int guard = 0; guard < 3 * kKeys; ++guard) {
        ++index;
        if (index > kKeys - 1) {
            // With keys 60 and 64 over one octave, the steps after a reset give 60, 64, 64, 60,
            // 60, 64: each turn repeats the end key.
            if (turnAtTop && octave_ >= range) {
                next = Note{lastKey_ + (octave_ - 1) * 12, table[std::size_t(lastKey_)]};
                stepIndex_ = lastKey_;
                octave_ = range;
                direction_ = 1;
                return true;
            }
            octave_ = octave_ >= range ? 1 : octave_ + 1;
            index = 0;
        }
        if (table[std::size_t(index)] != 0) {
            stepIndex_ = lastKey_ = index;
            next = Note{index + (octave_ - 1) * 12, table[std::size_t(index)]};
            return true;
        }
    }
    return false;
}

// Mirrors ScanUp_: below key 0 it drops an octave, or goes from octave 1 back to range, unless it
// turns upwards there.
bool PalvioArpeggiator::ScanDown_(const Table& table, int range, bool turnAtBottom, Note& next) noexcept {
    int index = stepIndex_;
    for (int guard = 0; guard < 3 * kKeys; ++guard) {
        --index;
        if (index < 0) {
            if (turnAtBottom && octave_ <= 1) {
                next = Note{lastKey_, table[std::size_t(lastKey_)]};
                stepIndex_ = lastKey_;
                octave_ = 1;
                direction_ = 0;
                return true;
            }
            octave_ = octave_ - 1 <= 0 ? range : octave_ - 1;
            index = kKeys - 1;
        }
        if (table[std::size_t(index)] != 0) {
            stepIndex_ = lastKey_ = index;
            next = Note{index + (octave_ - 1) * 12, table[std::size_t(index)]};
            return true;
        }
    }
    return false;
}

// A 16-bit shift register picks the key among those set and an octave shift below range.
PalvioArpeggiator::Note PalvioArpeggiator::Random_(const Table& table, int count, int range) noexcept {
    const uint32_t s = randomState_;
    const uint32_t feedback = ((s >> 15) ^ (s >> 14) ^ (s >> 11) ^ (s >> 3)) & 1u;
    const uint32_t next = ((s << 1) | feedback) & 0xFFFFu;
    randomState_ = uint16_t(next);
    // Scaling an 8-bit value by count / 256 keeps the position below count. From state 0x6D70 the
    // bits give 218, so three keys yield 654 / 256 = 2, the third set key; the new low byte 224
    // with range 2 yields octave shift 1.
    const int position = int(int64_t(count) * int64_t((s >> 7) & 0xFFu) / 256);
    const int octave = int(int64_t(range) * int64_t(next & 0xFFu) / 256);
    int seen = 0;
    for (int key = 0; key < kKeys; ++key) {
        if (table[std::size_t(key)] == 0)
            continue;
        if (seen++ == position)
            return Note{key + octave * 12, table[std::size_t(key)]};
    }
    return Note{};
}

} // namespace velmar::sorvik::plugin::palvio
