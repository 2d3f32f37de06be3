/*
 * Turns a mono sum into a stereo wet signal by way of a pre-delay, four all-pass diffusers and
 * four damped feedback lanes, all held in one buffer. Diffusers 0 and 1 run in series into the
 * lanes, while 2 and 3 smear the left and right lane taps into the outputs; nextInput_ carries
 * these links from one frame to the next. SetParameter posts settings that the frame loop takes.
 * Until Resume makes a buffer or AcquireBuffer claims one, the audio passes dry.
 */
#include "effects/CadrixFxReverbSmoothHall.h"

#include "effects/EffectMemoryReserve.h"
#include "effects/Fx16Tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velmar::sorvik::plugin::cadrix::effects {

namespace {

constexpr double kDiffuserSeconds[] = {0.0290625, 0.054229166, 0.038541667, 0.023645833};
constexpr double kNetworkSeconds[] = {0.14797917, 0.13797916, 0.12397917, 0.11497916};
constexpr double kLeftTapSeconds[] = {0.057875, 0.054875, 0.039875, 0.024875};
constexpr double kRightTapSeconds[] = {0.074875, 0.034875, 0.029875, 0.014875};
// The lane lengths the decay table is computed for.
constexpr double kDecaySeconds[] = {0.14795834, 0.13795833, 0.123958334, 0.11495833};
constexpr double kLog2Of1000 = 9.965784284662087; // 60 dB

inline int32_t clamp(int32_t x) noexcept {
    return Fx16Tables::clampSample(x);
}

} // namespace

const std::array<CadrixFxReverbSmoothHall::Lanes, CadrixFxReverbSmoothHall::kRows>
    CadrixFxReverbSmoothHall::kFeedbackTable = [] {
        std::array<Lanes, kRows> table{};
        for (int32_t row = 0; row < kRows; ++row) {
            // The time in which the tail falls to 1/1000: 0.1 s at row 0, about 10 s at row 127. A
            // lane's gain per pass is 1000^(-lane time / seconds), which for lane 0 is a raw 1 of
            // 32767 at row 0 and about 0.90 at row 127.
            const double seconds = 0.1 + row * 0.07795275;
            for (int32_t k = 0; k < kLanes; ++k)
                table[row][k] =
                    static_cast<int32_t>(32767.0 * std::pow(2.0, -kLog2Of1000 * kDecaySeconds[k] / seconds));
        }
        return table;
    }();

CadrixFxReverbSmoothHall::CadrixFxReverbSmoothHall(Buffer buffer) : bufferMode_(buffer) {
    if (bufferMode_ == Buffer::OnDemand)
        claim_.setReserve(EffectMemoryReserve::forSize(kBufferLength));
    const double rate = rate_;
    for (int32_t k = 0; k < kLanes; ++k) {
        diffuserDelay_[k] = static_cast<int32_t>(rate * kDiffuserSeconds[k]);
        networkDelay_[k] = static_cast<int32_t>(rate * kNetworkSeconds[k]);
        leftTap_[k] = static_cast<int32_t>(rate * kLeftTapSeconds[k]);
        rightTap_[k] = static_cast<int32_t>(rate * kRightTapSeconds[k]);
    }
    preDelay_ = static_cast<int32_t>(rate * 0.01 + 1.0);
    damping_[0] = static_cast<int32_t>(std::exp(-44484.953 / rate) * 32767.0);
    // Scaled from lane 0, which has to be set first: a shorter lane is passed more often and gets
    // less damping per pass.
    for (int32_t k = 1; k < kLanes; ++k)
        damping_[k] = static_cast<int32_t>(int64_t{damping_[0]} * networkDelay_[k] / networkDelay_[0]);

    Setup();
    // Nothing renders yet, so the settings apply at once.
    live_ = requested_;
    applyLive_();
    level_.settle();
}

CadrixFxReverbSmoothHall::~CadrixFxReverbSmoothHall() {
    EffectMemoryReserve::release(buffer_);
}

bool CadrixFxReverbSmoothHall::AcquireBuffer() noexcept {
    if (buffer_ == nullptr)
        buffer_ = claim_.acquire();
    return buffer_ != nullptr;
}

int32_t CadrixFxReverbSmoothHall::RowOf(float value) noexcept {
    // Written so that NaN also lands on row 0. Within the range halves round up: 0.5 gives 63.5
    // and so row 64.
    if (!(value >= 0.0f))
        return 0;
    if (value > 1.0f)
        return 127;
    return static_cast<int32_t>(std::lround(value * 127.0f)) & 0x7f;
}

unsigned long CadrixFxReverbSmoothHall::GetParameterCount() const {
    return 2;
}

bool CadrixFxReverbSmoothHall::IsFloatProcessor() const {
    return false;
}

void CadrixFxReverbSmoothHall::SetParameter(unsigned long index, float value) {
    BasicEffect::SetParameter(index, value);
    if (index == 0)
        requested_.row = RowOf(value);
    else if (index == 1)
        requested_.level = Fx16Tables::linear(RowOf(value));
    else
        return;
    pending_.post(requested_);
}

void CadrixFxReverbSmoothHall::applyLive_() noexcept {
    feedback_ = kFeedbackTable[static_cast<size_t>(std::clamp(live_.row, 0, kRows - 1))];
    level_.target = live_.level;
}

void CadrixFxReverbSmoothHall::Resume() {
    BasicEffect::Resume();
    // Only the OnResume mode allocates here. Suspend keeps the buffer, so a second Resume finds it
    // and allocates nothing.
    if (buffer_ == nullptr && bufferMode_ == Buffer::OnResume)
        buffer_ = new int16_t[kBufferLength]();
}

void CadrixFxReverbSmoothHall::Suspend() {
    BasicEffect::Suspend();
}

void CadrixFxReverbSmoothHall::Reset() {
    Resume();
    dampState_ = {};
    diffuserOut_ = {};
    nextInput_ = {};
    level_.settle();
    // writeIndex_ can stay where it is, since in zeroed rings every position is alike.
    if (buffer_ != nullptr)
        std::fill_n(buffer_, kBufferLength, int16_t{0});
}

void CadrixFxReverbSmoothHall::ProcessReplacingInteger(short** inputs, short** outputs,
                                                       unsigned long frames) noexcept {
    if (buffer_ == nullptr) {
        for (int ch = 0; ch < 2; ++ch)
            if (inputs[ch] != outputs[ch])
                std::memmove(outputs[ch], inputs[ch], frames * sizeof(short));
        return;
    }
    int16_t* preDelayLine = buffer_;
    int16_t* network = preDelayLine + kPreDelayLength;
    int16_t* diffuser = network + kLanes * kNetworkLength;
    // Masking stands in for a modulo, which requires the three line lengths to be powers of two.
    constexpr uint32_t kPreMask = kPreDelayLength - 1;
    constexpr uint32_t kNetMask = kNetworkLength - 1;
    constexpr uint32_t kDiffMask = kDiffuserLength - 1;

    for (unsigned long i = 0; i < frames; ++i) {
        ProcessFrameEvent();
        if (pending_.take(live_))
            applyLive_();
        const int32_t level = level_.step(fast_);

        const uint32_t c = writeIndex_;
        const int32_t l = std::max<int32_t>(inputs[0][i], -32767);
        const int32_t r = std::max<int32_t>(inputs[1][i], -32767);
        const int32_t t = clamp((l + r) * kInputGain >> 15);
        preDelayLine[c & kPreMask] = static_cast<int16_t>(t);

        Lanes x = nextInput_;
        x[0] = clamp(preDelayLine[(c + preDelay_) & kPreMask] + (t * kDirectGain >> 15));

        const uint32_t cd = (c & kDiffMask) * kLanes;
        Lanes y;
        for (int32_t k = 0; k < kLanes; ++k) {
            const int32_t f = diffuser[((c + diffuserDelay_[k]) & kDiffMask) * kLanes + k];
            // An all-pass: the same coefficient feeds back with a plus and forward with a minus.
            // At 0.5 an input of 1000 gives -500 at once and 750 after the delay.
            const int32_t g = clamp(x[k] + (f * kDiffuserCoefficient[k] >> 15));
            diffuser[cd + k] = static_cast<int16_t>(g);
            y[k] = clamp(f - (g * kDiffuserCoefficient[k] >> 15));
        }
        diffuserOut_ = y;

        // The second diffuser lane feeds all four network lanes.
        const uint32_t cn = (c & kNetMask) * kLanes;
        for (int32_t k = 0; k < kLanes; ++k) {
            const int32_t tap = network[((c + networkDelay_[k]) & kNetMask) * kLanes + k];
            const int32_t m = clamp(y[1] + (feedback_[k] * tap >> 15));
            // An inverting one-pole low-pass, s' = d s - (1 - d) m. With d at 0.5 a steady m of
            // 1000 gives -500, -750 and on towards -1000, so low frequencies keep the gain from
            // the feedback table.
            dampState_[k] = clamp(((m + dampState_[k]) * damping_[k] >> 15) - m);
            network[cn + k] = static_cast<int16_t>(dampState_[k]);
        }

        int32_t leftSum = 0;
        int32_t rightSum = 0;
        for (int32_t k = 0; k < kLanes; ++k) {
            leftSum += network[((c + leftTap_[k]) & kNetMask) * kLanes + k];
            rightSum += network[((c + rightTap_[k]) & kNetMask) * kLanes + k];
        }
        // Diffusers 1 to 3 have already run on this frame, so they get these values on the next
        // one.
        nextInput_[1] = y[0];
        nextInput_[2] = clamp(leftSum >> 1);
        nextInput_[3] = clamp(rightSum >> 1);

        outputs[0][i] = static_cast<short>(clamp(l + (y[2] * level >> 15)));
        outputs[1][i] = static_cast<short>(clamp(r + (y[3] * level >> 15)));
        // Counting down makes c + delay the slot written that many frames ago: what is stored at
        // 10 is read at 7 with a delay of 3. Below 0 the unsigned index wraps, and the masks keep
        // only its low bits.
        writeIndex_ = c - 1;
    }
}

} // namespace velmar::sorvik::plugin::cadrix::effects
