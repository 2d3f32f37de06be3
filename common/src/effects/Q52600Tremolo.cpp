/*
 * Plays the average of both input channels through two gains, one per side, taken from a single
 * LFO. Setters store relaxed atomics that processFrame_() loads again each frame, so a change
 * takes effect within a block. Two phases run in opposite directions to serve rising and falling
 * waveforms. reset() only requests their restart, which the next frame carries out.
 */
#include "effects/Q52600Tremolo.h"

#include "effects/Fx16Tables.h"

#include <algorithm>
#include <cstdlib>

namespace velmar::sorvik::plugin::cadrix::effects {

namespace {

using T = Fx16Tables;

// LFO value (0..2^31) of a waveform at the given up and down phases.
int64_t lfoValue(int32_t waveform, int32_t up, int32_t down) noexcept {
    switch (static_cast<TremoloLfo::Waveform>(waveform)) {
    case TremoloLfo::Waveform::RisingSaw:
        return (up >> 1) + 1073741823;
    case TremoloLfo::Waveform::Triangle:
        // Widened first, because the lowest phase, -2147483648, has no positive 32-bit
        // counterpart.
        return std::abs(int64_t{up});
    case TremoloLfo::Waveform::Square:
        return up > 0 ? 2147483647 : 0;
    case TremoloLfo::Waveform::FallingSaw:
        return (down >> 1) + 1073741823;
    case TremoloLfo::Waveform::InvertedSquare:
        return down > 0 ? 2147483647 : 0;
    }
    return 0;
}

// Gain 0..2.0 (Q15) of a smoothed LFO value above a squared depth floor.
int32_t gainOf(int64_t smoothed, int64_t floor) noexcept {
    // Cubed in two shifted steps to stay within 64 bits: 2^31 gives 65536 (2.0), 2^30 gives 8192
    // (0.25).
    const int64_t q = ((smoothed * smoothed >> 31) * smoothed) >> 46;
    // At floor 0 the gain is q alone; near floor 32767 the product cancels q and the gain stays
    // about unity.
    return static_cast<int32_t>(floor + q - (floor * q >> 15));
}

} // namespace

void TremoloLfo::setParameter(unsigned long index, int value) noexcept {
    switch (index) {
    case 1:
        floorTarget_.store(32767 - T::linear(value), std::memory_order_relaxed);
        break;
    case 2:
        waveform_.store(value, std::memory_order_relaxed);
        break;
    case 3:
        // A full cycle is 2^32, so a table value of 16384 becomes 2^30, a quarter cycle.
        offset_.store(T::linear(value) << 16, std::memory_order_relaxed);
        break;
    case 4:
        smoothing_.store(T::square(value), std::memory_order_relaxed);
        break;
    default:
        break;
    }
}

void TremoloLfo::reset() noexcept {
    restart_ = true;
    floor_.target = floorTarget();
    floor_.settle();
    smoothedLeft_ = 0;
    smoothedRight_ = 0;
}

void TremoloLfo::processFrame_(short& left, short& right, bool fast) noexcept {
    floor_.target = floorTarget();
    const int64_t f = floor_.step(fast);

    const uint32_t increment = this->increment();
    if (restart_) {
        // Starts up_ just past the signed wrap, near its lowest value, and down_ near its highest,
        // so each saw begins at its own start.
        up_ = 2147483647u + increment;
        down_ = 2147483647u - increment;
        restart_ = false;
    } else {
        up_ += increment;
        down_ -= increment;
    }
    const int32_t waveform = waveform_.load(std::memory_order_relaxed);
    const uint32_t offset = static_cast<uint32_t>(this->offset());
    const int64_t gLeft = lfoValue(waveform, static_cast<int32_t>(up_), static_cast<int32_t>(down_));
    // As down_ falls, the same offset moves waveforms read from it backward and those read from
    // up_ forward.
    const int64_t gRight =
        lfoValue(waveform, static_cast<int32_t>(up_ + offset), static_cast<int32_t>(down_ + offset));

    const int64_t c = smoothing();
    // One-pole filter with a Q15 coefficient: c = 16384 moves the state half the way to the LFO
    // value in one frame.
    smoothedLeft_ = smoothedLeft_ - c * (smoothedLeft_ >> 15) + c * (gLeft >> 15);
    smoothedRight_ = smoothedRight_ - c * (smoothedRight_ >> 15) + c * (gRight >> 15);

    const int64_t floor = (f * f) >> 15;
    // Taken before left is overwritten, since both outputs need it.
    const int32_t x = (left + right) >> 1;
    left = static_cast<short>(T::clampSample(static_cast<int32_t>(x * int64_t{gainOf(smoothedLeft_, floor)} >> 15)));
    right =
        static_cast<short>(T::clampSample(static_cast<int32_t>(x * int64_t{gainOf(smoothedRight_, floor)} >> 15)));
}

Q52600Tremolo::Q52600Tremolo() : Fx16Kernel<Q52600Tremolo>({72, 63, 1, 0, 33}) {
    for (unsigned long i = 0; i < parameters_.size(); ++i)
        setParameter(i, parameters_[i]);
    // Must follow the loop, so that the floor settles on the depth just applied.
    reset();
}

uint32_t Q52600Tremolo::incrementOf(int value) noexcept {
    const int32_t slow = 127 - T::index(value);
    const uint32_t period = static_cast<uint32_t>(slow * slow * 3 + 2205);
    // 2^32 does not fit the type, so half a cycle is divided and then doubled: index 127 gives
    // period 2205 and increment 1947830.
    return (2147483647u / period) * 2;
}

int Q52600Tremolo::setParameter(unsigned long index, int value) noexcept {
    if (!storeParameter_(index, value))
        return 0;
    if (index == 0)
        lfo_.setIncrement(incrementOf(value));
    else
        lfo_.setParameter(index, value);
    return value;
}

void Q52600Tremolo::process(short** io, unsigned int frames) noexcept {
    lfo_.process(io, frames, fast_, [this](unsigned int i) { decodeEvents(i); });
}

std::string Q52600Tremolo::getTimeValueExpression(int value) {
    return std::to_string(value);
}

} // namespace velmar::sorvik::plugin::cadrix::effects
