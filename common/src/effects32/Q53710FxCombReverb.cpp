/*
 * Adds reverberation, computed from the mono sum, to each channel's own dry signal. The samples
 * pass through two combs side by side, then two all-passes in a row, and the last result goes to
 * the left output at once and to the right through a fifth line. The five lines are consecutive
 * slices of one memory block, set up by Reset, and share one write position. In each line the tap
 * is read before the same frame's sample is stored.
 */
#include "effects32/Q53710FxCombReverb.h"

#include "effects32/Q53710FxTables.h"

#include <algorithm>

namespace velmar::VstXEffect {

namespace {

using T = Q53710FxTables;
using Fx16Tables = velmar::sorvik::plugin::cadrix::effects::Fx16Tables;

constexpr ParameterDescription reverbParamDesc[] = {
    {"Input Trim", 0, 127, 63},
    {"Reverb Time", 0, 127, 63},
    {"Wet Level", 0, 127, 63},
};
constexpr ParameterDescription roomReverbParamDesc[] = {
    {"Input Trim", 0, 127, 63},
    {"Reverb Time", 0, 127, 32},
    {"Wet Level", 0, 127, 63},
};

// A recirculated tap loses a little on each pass: two scalings by 32766/32768.
inline int32_t damped(int32_t d) noexcept {
    // Rounding down after each inversion also drains tiny residues: 10000 becomes 9999, while 1
    // and -1 both become 0, so a tail can die out.
    return (-32766 * ((-32766 * d) >> 15)) >> 15;
}

} // namespace

Q53710FxCombReverb::Q53710FxCombReverb(const Network& network) : network_(network) {
    // The description table must be in place before this loop, which takes its starting values
    // from it; network_ is set in the initializer list.
    for (int32_t id = 1; id <= 3; ++id)
        SetParameter(id, network_.descriptions[id - 1].defaultValue);
    applyParameters_();
}

int32_t Q53710FxCombReverb::getNumParameter() {
    return 3;
}

int32_t Q53710FxCombReverb::getParameter(int32_t id) {
    return parameters_.get(id);
}

const ParameterDescription* Q53710FxCombReverb::getParameterDescription(int32_t id) {
    return describe_(network_.descriptions, 3, id);
}

uint64_t Q53710FxCombReverb::getMemorySize() {
    return 5 * kLineLength;
}

int32_t Q53710FxCombReverb::feedback(int32_t reverbTime) noexcept {
    // The largest table value, 32767, adds 10239 and gives 30719. Staying below 32768 is what
    // makes the combs decay.
    return ((T::inverseSquare(reverbTime) * 5) >> 4) + 20480;
}

int32_t Q53710FxCombReverb::SetParameter(int32_t id, int32_t value) {
    const int32_t v = T::clamp(value, 0, 127);
    return parameters_.set(id, v) ? v : 0;
}

void Q53710FxCombReverb::applyParameters_() noexcept {
    const int32_t square = Fx16Tables::square(parameters_.get(1));
    // A square of 32767 gives a trim of 16382 for the room and 8191 otherwise, so about a half or
    // a quarter of the left and right sum enters the network.
    trim_.target = network_.roomTrim ? (square * 16383) >> 15 : square >> 2;
    feedback_.target = feedback(parameters_.get(2));
    wet_.target = Fx16Tables::square(parameters_.get(3));
}

void Q53710FxCombReverb::UpdateTimeConstants(bool immediate) {
    immediate_ = immediate;
}

void Q53710FxCombReverb::Reset() {
    if (parameters_.takeChange())
        applyParameters_();
    int16_t* block = getMemoryBlock();
    for (size_t line = 0; line < lines_.size(); ++line)
        lines_[line] = block != nullptr ? block + line * kLineLength : nullptr;
    // position_ carries on from where it was, which makes no difference once the lines hold only
    // zeros.
    if (block != nullptr)
        std::fill_n(block, 5 * kLineLength, int16_t{0});
    feedback_.settle();
    wet_.settle();
    trim_.settle();
}

void Q53710FxCombReverb::Process(int16_t** io, uint32_t frames) noexcept {
    int16_t* left = io[0];
    int16_t* right = io[1];
    const auto& d = network_.delays;
    const int32_t g = network_.allPassGain;
    for (uint32_t n = 0; n < frames; ++n) {
        takeEvents_(n);
        if (parameters_.atStep() && parameters_.takeChange())
            applyParameters_();
        const int32_t trim = trim_.step(immediate_);
        const int32_t wet = wet_.step(immediate_);
        const int32_t fb = feedback_.step(immediate_);
        const int32_t inL = left[n];
        const int32_t inR = right[n];
        // Checked after the events and glides have advanced, so these keep moving while the dry
        // signal passes without memory.
        if (lines_[0] == nullptr) {
            left[n] = static_cast<int16_t>(T::sat(inL));
            right[n] = static_cast<int16_t>(T::sat(inR));
            continue;
        }
        const int32_t p = position_;
        // The mask wraps reads that fall before the start of the line: position 100 with delay
        // 2669 is -2569, which becomes 1527. Delays must lie within 1 to 4095.
        const auto tap = [p](const int16_t* line, int32_t delay) { return static_cast<int32_t>(line[(p - delay) & kLineMask]); };

        const int32_t x = ((inL + inR) * trim) >> 15;
        const int32_t c1 = T::sat(x + ((damped(tap(lines_[0], d[0])) * fb) >> 15));
        lines_[0][p] = static_cast<int16_t>(c1);
        // A single negation instead of two, so the echoes in this comb change sign on each pass.
        const int32_t inverted = (-32766 * ((32766 * tap(lines_[1], d[1])) >> 15)) >> 15;
        const int32_t c2 = T::sat(x + ((inverted * fb) >> 15));
        lines_[1][p] = static_cast<int16_t>(c2);
        const int32_t s = T::sat(c1 + c2);

        const int32_t e1 = damped(tap(lines_[2], d[2]));
        // All-pass step: the line stores the input minus g times the tap, and the output is the
        // tap plus g times the stored value. With an empty line, an input of 1000 and g of 22937,
        // 1000 is stored and 699 comes out.
        const int32_t v1 = T::sat(s - ((e1 * g) >> 15));
        lines_[2][p] = static_cast<int16_t>(v1);
        const int32_t a1 = T::sat(e1 + ((v1 * g) >> 15));
        const int32_t e2 = damped(tap(lines_[3], d[3]));
        const int32_t v2 = T::sat(a1 - ((e2 * g) >> 15));
        lines_[3][p] = static_cast<int16_t>(v2);
        const int32_t a2 = T::sat(e2 + ((v2 * g) >> 15));

        // Read before a2 is stored, so the right output lags the left by d[4] samples. This line
        // has no feedback and needs no damping.
        const int32_t r = tap(lines_[4], d[4]);
        lines_[4][p] = static_cast<int16_t>(a2);
        // The undelayed left copy is scaled by a further 24823/32768, about 0.76; the right one is
        // not.
        left[n] = static_cast<int16_t>(T::sat(inL + ((((a2 * wet) >> 15) * 24823) >> 15)));
        right[n] = static_cast<int16_t>(T::sat(inR + ((wet * r) >> 15)));
        position_ = (p + 1) & kLineMask;
    }
}

Q53710FxReverb::Q53710FxReverb() : Q53710FxCombReverb({{2669, 2824, 969, 2301, 1676}, 22937, false, reverbParamDesc}) {}

const char* Q53710FxReverb::getName() {
    return "Reverb";
}

Q53710FxRoomReverb::Q53710FxRoomReverb()
    : Q53710FxCombReverb({{1372, 1274, 934, 782, 2923}, 29426, true, roomReverbParamDesc}) {}

const char* Q53710FxRoomReverb::getName() {
    return "Room Reverb";
}

} // namespace velmar::VstXEffect
