#pragma once

// The drum engine's shared glide pool. Every gain and coefficient of the voices that must
// not jump is a slot here: the slot moves from its value towards its target by a one-pole
// step per frame and writes the value into the voice column it belongs to. Only slots
// that are still moving sit in the active region at the front, so the cost per frame
// follows the number of moving coefficients.

#include <array>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix {

class Q53710DrumCoefInterpolator16Pool {
public:
    static constexpr int32_t NumLane = 1024;

    Q53710DrumCoefInterpolator16Pool() noexcept;

    // Takes the next free slot for the column `dest`; value and target become the column's
    // current value read as a 24-bit signed number, written back. Answers the slot id, or
    // -1 (after a debug check) when all slots are taken.
    int32_t registerChannel(int32_t* dest, int32_t retention) noexcept;
    // Points the slot at `dest` again; value and target become the column's value.
    void repoint(int32_t slot, int32_t* dest) noexcept;
    // Points the slot at `dest` again and takes the column's value as its value only.
    void repointValueOnly(int32_t slot, int32_t* dest) noexcept;

    // A new target starts a glide; the slot joins the active region when it was at rest.
    void setTarget(int32_t slot, int32_t target) noexcept;
    // Value and target become `value`, written to the column at once.
    void setValue(int32_t slot, int32_t value) noexcept;
    void setRetention(int32_t slot, int32_t retention) noexcept;

    // One frame: every moving slot takes one step and writes its value; slots that reached
    // their target leave the active region.
    void update() noexcept;

    int32_t value(int32_t slot) const noexcept { return cells_[pos_[slot] >> 2].value[pos_[slot] & 3]; }
    int32_t target(int32_t slot) const noexcept { return cells_[pos_[slot] >> 2].target[pos_[slot] & 3]; }
    int32_t retention(int32_t slot) const noexcept {
        return cells_[pos_[slot] >> 2].retention[pos_[slot] & 3];
    }
    int32_t positionOf(int32_t slot) const noexcept { return pos_[slot]; }
    int32_t activeCount() const noexcept { return active_; }
    int32_t allocatedCount() const noexcept { return allocedChannel_; }

    // Where the destinations of unregistered positions point.
    static int32_t dummyWriteTo_;

    // One value step: value + (((value - target) * retention) >> 15) * -32767 >> 15, with
    // the products in 32 bits. Shared by the portable and the vector update.
    static int32_t Step(int32_t value, int32_t target, int32_t retention) noexcept {
        const int32_t d = int32_t(int64_t(value - target) * retention >> 15);
        return target + int32_t(int64_t(d) * -32767 >> 15);
    }

private:
    struct Cells {
        int32_t retention[4];
        int32_t value[4];
        int32_t target[4];
    };

    int32_t& valueAt_(int32_t p) noexcept { return cells_[p >> 2].value[p & 3]; }
    int32_t& targetAt_(int32_t p) noexcept { return cells_[p >> 2].target[p & 3]; }
    int32_t& retentionAt_(int32_t p) noexcept { return cells_[p >> 2].retention[p & 3]; }
    void repoint_(int32_t slot, int32_t* dest, bool withTarget) noexcept;
    // Exchanges everything held at positions a and b and mends both index maps.
    void exchange_(int32_t a, int32_t b) noexcept;
    bool valid_(int32_t slot) const noexcept { return slot >= 0 && slot < allocedChannel_; }

    std::array<int32_t, NumLane> pos_{};
    std::array<int32_t*, NumLane> valueAddress_{};
    std::array<int32_t*, NumLane> dest_{};
    int32_t active_ = 0;
    int32_t allocedChannel_ = 0;
    std::array<int32_t, NumLane> slotOf_{};
    std::array<Cells, NumLane / 4> cells_{};
};

} // namespace velmar::sorvik::plugin::cadrix
