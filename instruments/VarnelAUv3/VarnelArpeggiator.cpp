// Varnel arpeggiator: keys collected in a held and a latched table are played one step per
// MG 2 cycle, up, down, up and down or at random, over one, two or six octaves.

#include "VarnelAUv3/VASmoothPitchTG.h"

#include <algorithm>

namespace velmar::quenrel {

namespace {
// Values of program parameter 61. The switch in Arpeggiator sends anything other than the first
// three to the random branch.
constexpr int kUpDown = 0;
constexpr int kDown = 1;
constexpr int kUp = 2;
constexpr int kRandom = 3;
} // namespace

void VASmoothPitchTG::ResetArpeggiator() noexcept
{
    const int mode = prog(61);
    // Random mode matches neither branch, as its step reads none of this scan state.
    if (mode == kUpDown || mode == kUp) {
        arpPosition_ = 0;
        arpLastKey_ = 0;
        arpOctave_ = 1;
        arpDirection_ = 0;
    } else if (mode == kDown) {
        arpPosition_ = 127;
        arpLastKey_ = 127;
        // A downward run begins in the top octave: with a range of 2 its first notes sound 12
        // semitones above the keys.
        arpOctave_ = std::max(prog(60), 1);
        arpDirection_ = 1;
    }
}

void VASmoothPitchTG::ResetArpNoteOnLatch() noexcept
{
    arpHeld_.fill(0);
    arpLatched_.fill(0);
    arpHeldCount_ = 0;
    arpLatchedCount_ = 0;
}

void VASmoothPitchTG::ArpKeyDown(int note, int velocity) noexcept
{
    // The first key after all keys are up starts a new set and drops what was latched. This must
    // come before the key is stored, or the reset would erase it.
    if (arpHeldCount_ == 0) {
        ResetArpeggiator();
        ResetArpNoteOnLatch();
    }
    // Velocity 0 marks an absent key, so a repeated key only updates its velocity. The counts must
    // equal the number of nonzero entries because the random step draws its rank from them.
    if (arpHeld_[size_t(note)] == 0)
        ++arpHeldCount_;
    arpHeld_[size_t(note)] = velocity;
    if (arpLatched_[size_t(note)] == 0)
        ++arpLatchedCount_;
    arpLatched_[size_t(note)] = velocity;
}

void VASmoothPitchTG::ArpReleaseAll() noexcept
{
    if (keyAssignMode_ == kOriginalPoly) {
        DeallocVoiceOrgPoly(-1);
        return;
    }
    for (VOICE_LIST* node = activeVoices_.head(); node;) {
        // Read before the append, which puts the node on the free list.
        VOICE_LIST* next = node->next;
        ReleaseVoice(node->data.index);
        freeVoices_.append(node);
        node = next;
    }
}

void VASmoothPitchTG::ArpKeyUp(int /*note*/) noexcept
{
    // The key is not removed here: the held table and count must already reflect the release. With
    // latch on, the notes carry on.
    if (arpHeldCount_ == 0 && !arpLatch_)
        ArpReleaseAll();
}

void VASmoothPitchTG::CheckArpSwitch() noexcept
{
    const int wanted = prog(62);
    if (wanted != arpOn_) {
        if (!wanted) {
            arpOn_ = 0;
            AllSoundOff();
        } else {
            arpOn_ = 1;
            // Keys already down seed the latched table, so switching on in mid-chord plays them.
            arpLatched_ = arpHeld_;
            arpLatchedCount_ = arpHeldCount_;
        }
    }
    // A pressed damper counts as latch, and the tables change only when the combined state flips.
    const int latch = (prog(63) != 0 || damper_ != 0) ? 1 : 0;
    if (latch != arpLatch_) {
        if (latch) {
            arpLatch_ = 1;
            arpLatched_ = arpHeld_;
            arpLatchedCount_ = arpHeldCount_;
        } else {
            arpLatch_ = 0;
            if (arpOn_) {
                arpLatched_ = arpHeld_;
                arpLatchedCount_ = arpHeldCount_;
                // Ending the latch releases the last note unless its key is still down; the clamp
                // keeps the table index in range.
                if (arpHeld_[size_t(std::clamp(lastNote_, 0, 127))] == 0)
                    NoteOff(lastNote_);
            }
        }
    }
}

void VASmoothPitchTG::Arpeggiator() noexcept
{
    if (!arpOn_)
        return;
    const auto& table = arpLatch_ ? arpLatched_ : arpHeld_;
    const int count = arpLatch_ ? arpLatchedCount_ : arpHeldCount_;
    if (count == 0) {
        ArpReleaseAll();
        return;
    }
    const int range = std::max(prog(60), 1);
    const int mode = prog(61);
    int note = 0;
    int velocity = 0;

    // Moves up to the next key present, then on to the next octave. Keys 60 and 64 with range 2
    // give 60, 64, 72, 76 and then 60 again.
    auto scanUp = [&](bool upDown) -> bool {
        // One octave sweep takes 129 steps, 128 keys and the wrap, so the bound ends the search
        // even if the table has no entry.
        for (int guard = 0; guard < 2 * 129 * 7; ++guard) {
            ++arpPosition_;
            if (arpPosition_ > 127) {
                // Up-down turns by playing the end key again and reversing from it: 60 and 64 over
                // one octave give 60, 64, 64, 60, 60, 64.
                if (upDown && arpOctave_ >= range) {
                    note = arpLastKey_ + 12 * (arpOctave_ - 1);
                    velocity = table[size_t(arpLastKey_)];
                    arpOctave_ = range;
                    arpDirection_ = 1;
                    arpPosition_ = arpLastKey_;
                    return true;
                }
                arpOctave_ = arpOctave_ >= range ? 1 : arpOctave_ + 1;
                // One below the first key, because the loop increments before it looks.
                arpPosition_ = -1;
                continue;
            }
            if (table[size_t(arpPosition_)] != 0) {
                arpLastKey_ = arpPosition_;
                note = arpPosition_ + 12 * (arpOctave_ - 1);
                velocity = table[size_t(arpPosition_)];
                return true;
            }
        }
        return false;
    };
    auto scanDown = [&](bool upDown) -> bool {
        for (int guard = 0; guard < 2 * 129 * 7; ++guard) {
            --arpPosition_;
            if (arpPosition_ < 0) {
                if (upDown && arpOctave_ <= 1) {
                    note = arpLastKey_ + 12 * (arpOctave_ - 1);
                    velocity = table[size_t(arpLastKey_)];
                    arpOctave_ = 1;
                    arpDirection_ = 0;
                    arpPosition_ = arpLastKey_;
                    return true;
                }
                arpOctave_ = arpOctave_ - 1 <= 0 ? range : arpOctave_ - 1;
                arpPosition_ = 128;
                continue;
            }
            if (table[size_t(arpPosition_)] != 0) {
                arpLastKey_ = arpPosition_;
                note = arpPosition_ + 12 * (arpOctave_ - 1);
                velocity = table[size_t(arpPosition_)];
                return true;
            }
        }
        return false;
    };

    bool found = false;
    switch (mode) {
    case kUp: found = scanUp(false); break;
    case kDown: found = scanDown(false); break;
    case kUpDown: found = arpDirection_ == 0 ? scanUp(true) : scanDown(true); break;
    default: {
        const uint32_t s = arpRandom_;
        // A 16-bit shift register. Bit 15, which is shifted out, takes part in the feedback, so a
        // nonzero state never becomes 0, where it would stick.
        const uint32_t bit = ((s >> 15) ^ (s >> 14) ^ (s >> 11) ^ (s >> 3)) & 1u;
        arpRandom_ = ((s << 1) | bit) & 0xffffu;
        // The low byte picks the octave and the high byte the key. Dividing by 256 keeps each
        // result below its limit: 3 keys and a high byte of 200 give 2.34, so rank 2, the third
        // key from the bottom.
        const int u = int(float(range) * float(arpRandom_ & 255u) / 256.0f);
        const int rank = int(float(count) * float((arpRandom_ >> 8) & 255u) / 256.0f);
        int seen = 0;
        for (int k = 0; k < 128; ++k)
            if (table[size_t(k)] != 0 && seen++ == rank) {
                note = k + 12 * u;
                velocity = table[size_t(k)];
                break;
            }
        found = true;
        break;
    }
    }
    // A turn can replay a key that has since left the table; its velocity reads 0 and the step
    // starts nothing.
    if (!found || velocity <= 0)
        return;
    // High keys can pass the MIDI range once octaves are added: key 120 in the second octave is
    // 132 and plays as 127.
    note = std::clamp(note, 0, 127);

    StartLastNoteCountdown(note);
    switch (keyAssignMode_) {
    case kOriginalPoly: AllocVoiceOrgPoly(note, velocity, true); break;
    case kChordMemory:
        // The previous step is released before the new one starts; in the other order the new
        // voices would be released too.
        ArpReleaseAll();
        PlayChord(note, velocity);
        break;
    default:
        ArpReleaseAll();
        AllocVoice(note, velocity);
        break;
    }
}

} // namespace velmar::quenrel
