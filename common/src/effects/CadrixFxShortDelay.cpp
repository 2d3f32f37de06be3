/*
 * Runs one recirculating line per channel, both at the same write position and with the same
 * gliding delay and feedback. SetParameter turns the two edit values into a pair of targets and
 * posts it; Process takes the pair at a frame boundary and lets the glides move towards it. Reset
 * has to obtain a memory block before Process does anything: without one the input stays as it is.
 */
#include "effects/CadrixFxShortDelay.h"

#include "effects/Fx16RowFit.h"
#include "effects/Fx16Tables.h"

#include <algorithm>
#include <cstring>

namespace velmar::sorvik::plugin::cadrix::effects {

// Flat to 63, then a fall that is close to quadratic in the distance from 63.
const std::array<int32_t, 128> CadrixFxShortDelay::kFeedbackLimit = fitTableThroughRows(
    {{63, 30720}, {64, 30718}, {75, 30557}, {89, 29959}, {105, 28735}, {127, 26112}},
    [](int32_t v) { return static_cast<double>(v - 63) * (v - 63); }, [](int32_t y) { return double(y); },
    [](double y) { return y; });

CadrixFxShortDelay::CadrixFxShortDelay() {
    // No render thread runs yet: the defaults go live at once as well as pending.
    SetParameter(2, 0);
    SetParameter(3, 0);
    // Settling the glides on these targets makes the first block start at the default delay
    // instead of sliding to it.
    live_ = ComputeTargets(0, 0);
    glides_.settle(live_.delay, live_.feedback);
}

CadrixFxShortDelay::~CadrixFxShortDelay() = default;

CadrixFxShortDelay::Targets CadrixFxShortDelay::ComputeTargets(int32_t time, int32_t feedback) noexcept {
    Targets t;
    // The floor of 5 keeps the delay at 5 * 16383 >> 15 = 2 samples or more, so the read position
    // stays behind the write position.
    t.delay = std::max(Fx16Tables::square(time), 5) * kMaxDelayFactor >> 15;
    // The time value picks the ceiling and the feedback value scales it down, so long delays
    // repeat with less feedback.
    t.feedback = kFeedbackLimit[Fx16Tables::index(time)] * Fx16Tables::inverseSquare(feedback) >> 15;
    return t;
}

int32_t CadrixFxShortDelay::SetParameter(uint64_t id, int32_t value) {
    if (id == 2)
        time_ = value;
    else if (id == 3)
        feedback_ = value;
    else
        return 0;
    // Both targets are worked out again whichever value changed, because the feedback depends on
    // the time as well.
    pending_.post(ComputeTargets(time_, feedback_));
    return value;
}

// The write index needs no reset: in a zeroed line any starting position is equal. The glides jump
// to the live targets, so an unfinished slide does not carry on over the empty lines.
void CadrixFxShortDelay::Reset() noexcept {
    int16_t* block = TakeMemoryBlock();
    lineL_ = block;
    lineR_ = block != nullptr ? block + kLineLength : nullptr;
    if (block != nullptr)
        std::memset(block, 0, sizeof(int16_t) * 2 * kLineLength);
    glides_.settle(live_.delay, live_.feedback);
}

void CadrixFxShortDelay::UpdateTimeConstants(bool fast) noexcept {
    fast_ = fast;
}

void CadrixFxShortDelay::Trigger(ETriggerType kind) noexcept {
    if (kind == ETriggerType::kReset)
        Reset();
}

// Redirects both lines when the block that starts at the left line moves; any other block is
// ignored. The samples are not copied here.
void CadrixFxShortDelay::MoveMemoryBlock(const int16_t* from, int16_t* to) noexcept {
    if (lineL_ == nullptr || lineL_ != from)
        return;
    lineL_ = to;
    lineR_ = to + kLineLength;
}

uint64_t CadrixFxShortDelay::GetMemorySize() const {
    // Counted in samples, not bytes: two lines of 16384 make 32768.
    return 2 * kLineLength;
}

namespace {

// One echo step of a line: interpolated read, feedback that always shrinks a
// recirculating value, dry input lowered by half the feedback.
inline int32_t echo(int16_t* line, int32_t n, int64_t delayState, int32_t feedback, int32_t x) noexcept {
    // The delay state is in 1/32768 samples. At 3.25 samples p is n - 3 and f is 8192, so the
    // result lies a quarter of the way to the older neighbour.
    const int32_t p = (n - static_cast<int32_t>(delayState >> 15)) & CadrixFxShortDelay::kLineMask;
    const int32_t f = static_cast<int32_t>(delayState & 0x7fff);
    const int32_t older = line[(p - 1) & CadrixFxShortDelay::kLineMask];
    const int32_t d = line[p] + ((older - line[p]) * f >> 15);
    const int32_t l = d * 32767 >> 15;
    int32_t e = feedback * l >> 15;
    // The shift rounds down, so small negative values would never die: at feedback 30720, -10
    // gives -10 again and is moved to -9 here. The unsigned test leaves out d of 0 and 1,
    // otherwise silence would itself be nudged to 1.
    if (static_cast<uint32_t>(d * 32767) >= 32768u && e == l)
        e = d > 0 ? l - 1 : l + 1;
    const int32_t y = Fx16Tables::clampSample(e + ((32767 - (feedback >> 1)) * x >> 15));
    line[n] = static_cast<int16_t>(y);
    return y;
}

} // namespace

void CadrixFxShortDelay::Process(int16_t** io, uint32_t frames) noexcept {
    if (lineL_ == nullptr)
        return;
    int16_t* left = io[0];
    int16_t* right = io[1];
    for (uint32_t i = 0; i < frames; ++i) {
        DecodeEvents(i);
        if (pending_.take(live_)) {
            glides_.aim(live_.delay, live_.feedback);
        }
        glides_.first.step(fast_);
        const int32_t feedback = glides_.second.step(fast_);
        const int64_t delayState = glides_.first.state;
        left[i] = static_cast<int16_t>(echo(lineL_, writeIndex_, delayState, feedback, left[i]));
        right[i] = static_cast<int16_t>(echo(lineR_, writeIndex_, delayState, feedback, right[i]));
        writeIndex_ = (writeIndex_ + 1) & kLineMask;
    }
}

} // namespace velmar::sorvik::plugin::cadrix::effects
