/*
 * Slots are stable ids, while their data moves between positions so that the gliding ones fill
 * positions 0 to active_ - 1. pos_ maps a slot to its position and slotOf_ maps back; an exchange
 * must keep both in step. Owners register a column, set targets and call update once per frame,
 * which writes through the stored pointers, so a column that moves needs a repoint.
 */
#include "plugin/synth/vstxsynth/Q53710DrumCoefInterpolator16Pool.h"

#include "plugin/synth/vstxsynth/DrumDebugCheck.h"

#include <utility>

namespace velmar::sorvik::plugin::cadrix {

int32_t Q53710DrumCoefInterpolator16Pool::dummyWriteTo_ = 0;

namespace {
// Drops the top 8 bits and extends the sign from bit 23, so 0x00FFFFFF becomes -1 and 0x007FFFFF
// stays 8388607.
int32_t As24Bit(int32_t v) noexcept {
    return int32_t(uint32_t(v) << 8) >> 8;
}
} // namespace

Q53710DrumCoefInterpolator16Pool::Q53710DrumCoefInterpolator16Pool() noexcept {
    for (int32_t k = 0; k < NumLane; ++k) {
        pos_[k] = k;
        slotOf_[k] = k;
        dest_[k] = &dummyWriteTo_;
        valueAddress_[k] = &valueAt_(k);
    }
}

int32_t Q53710DrumCoefInterpolator16Pool::registerChannel(int32_t* dest, int32_t retention) noexcept {
    SORVIK_DRUM_CHECK(allocedChannel_ < NumLane, "registerChannel", "Q53710DrumCoefInterpolator",
                      "allocedChannel_ < NumLane");
    if (allocedChannel_ >= NumLane)
        return -1;
    const int32_t slot = allocedChannel_++;
    const int32_t p = pos_[slot];
    retentionAt_(p) = retention;
    dest_[p] = dest;
    const int32_t v = As24Bit(*dest);
    valueAt_(p) = v;
    targetAt_(p) = v;
    *dest = v;
    return slot;
}

void Q53710DrumCoefInterpolator16Pool::repoint(int32_t slot, int32_t* dest) noexcept {
    repoint_(slot, dest, true);
}

void Q53710DrumCoefInterpolator16Pool::repointValueOnly(int32_t slot, int32_t* dest) noexcept {
    repoint_(slot, dest, false);
}

void Q53710DrumCoefInterpolator16Pool::repoint_(int32_t slot, int32_t* dest, bool withTarget) noexcept {
    if (!valid_(slot))
        return;
    const int32_t p = pos_[slot];
    dest_[p] = dest;
    valueAt_(p) = As24Bit(*dest);
    if (withTarget)
        targetAt_(p) = valueAt_(p);
}

void Q53710DrumCoefInterpolator16Pool::setTarget(int32_t slot, int32_t target) noexcept {
    if (!valid_(slot))
        return;
    const int32_t p = pos_[slot];
    const int32_t old = targetAt_(p);
    if (old == target)
        return;
    targetAt_(p) = target;
    // A slot at rest changes places with the first position behind the active region, which then
    // joins it. A slot already gliding stays where it is and heads for the new target.
    if (old == valueAt_(p) && p >= active_) {
        exchange_(p, active_);
        ++active_;
    }
}

void Q53710DrumCoefInterpolator16Pool::setValue(int32_t slot, int32_t value) noexcept {
    if (!valid_(slot))
        return;
    const int32_t p = pos_[slot];
    valueAt_(p) = value;
    targetAt_(p) = value;
    *dest_[p] = value;
}

void Q53710DrumCoefInterpolator16Pool::setRetention(int32_t slot, int32_t retention) noexcept {
    if (valid_(slot))
        retentionAt_(pos_[slot]) = retention;
}

void Q53710DrumCoefInterpolator16Pool::exchange_(int32_t a, int32_t b) noexcept {
    if (a == b)
        return;
    std::swap(valueAt_(a), valueAt_(b));
    std::swap(targetAt_(a), targetAt_(b));
    std::swap(retentionAt_(a), retentionAt_(b));
    std::swap(dest_[a], dest_[b]);
    const int32_t sa = slotOf_[a];
    const int32_t sb = slotOf_[b];
    slotOf_[a] = sb;
    slotOf_[b] = sa;
    pos_[sa] = b;
    pos_[sb] = a;
    valueAddress_[sa] = &valueAt_(b);
    valueAddress_[sb] = &valueAt_(a);
}

void Q53710DrumCoefInterpolator16Pool::update() noexcept {
    if (active_ == 0)
        return;
    // Whole groups of four are stepped: 5 active slots give (5 - 1) >> 2 = 1, so groups 1 and 0
    // run and positions 5 to 7 step too. A slot whose value equals its target is unchanged by
    // this, as its difference is 0.
    for (int32_t g = (active_ - 1) >> 2; g >= 0; --g) {
        Cells& c = cells_[g];
        for (int e = 0; e < 4; ++e)
            c.value[e] = Step(c.value[e], c.target[e], c.retention[e]);
    }
    for (int32_t i = 0; i < active_;) {
        *dest_[i] = valueAt_(i);
        if (valueAt_(i) == targetAt_(i)) {
            // The slot swapped in from the end has not been written yet, so i stays put and the
            // next pass handles it.
            const int32_t last = active_ - 1;
            if (i != last)
                exchange_(i, last);
            --active_;
        } else {
            ++i;
        }
    }
}

} // namespace velmar::sorvik::plugin::cadrix
