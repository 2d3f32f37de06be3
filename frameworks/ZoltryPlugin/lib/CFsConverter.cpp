#include "CFsConverter.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "lib/CFsConvListener.h"
#include "plugin/ProcessorFeatures.h"
#include "synth/Lane4.h"
#include "vst/AudioEffectX.h"

namespace velmar::q9lib {

namespace {

constexpr float kKnee = 0.4226497f; // 1 - 1/sqrt(3)
constexpr float kGain = 1.2383128f; // makes the limiter reach 1 with zero slope at |x| = 1

} // namespace

CFsConverter::CFsConverter(CFsConvListener* listener) : listener_(listener) {
    state_ = static_cast<State*>(std::calloc(1, sizeof(State)));
    ring_ = static_cast<MidiEntry*>(std::calloc(kMidiRing, sizeof(MidiEntry)));
    if (!state_ || !ring_) {
        std::free(state_);
        std::free(ring_);
        state_ = nullptr;
        ring_ = nullptr;
        return;
    }
    CreateFilterTable_();
    UseAvx2Kernels(true);
    setBlockSize(32);
    const float constants[6] = {-0.0f, 0.0f, -kKnee, -(kGain - 1.0f), 1.0f, -1.0f};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c)
            state_->constants[r][c] = constants[r];
    uint32_t magnitude = 0x7FFFFFFFu;
    for (int c = 0; c < 4; ++c)
        std::memcpy(&state_->constants[1][c], &magnitude, sizeof magnitude);
    state_->channelCount = kChannels;
    for (int ch = 0; ch < kChannels; ++ch) {
        state_->enableFlags[ch] = 1;
        state_->buffers[ch] = state_->histories[ch];
    }
}

CFsConverter::~CFsConverter() {
    std::free(ring_);
    std::free(state_);
}

void CFsConverter::CreateFilterTable_() {
    constexpr double a0 = 0.3635819, a1 = 0.4891775, a2 = 0.1365995, a3 = 0.0106411;
    const double pi = std::acos(-1.0);
    double half[193];
    for (int n = 0; n <= 192; ++n) {
        const double p = pi * (double(n) / 193.0 - 1.0);
        const double w = a0 + a1 * std::cos(p) + a2 * std::cos(2.0 * p) + a3 * std::cos(3.0 * p);
        if (n == 192) {
            half[n] = w;
        } else {
            const double x = double(192 - n) * pi / 16.0;
            half[n] = std::sin(x) / x * w;
        }
    }
    for (int phi = 0; phi <= kPhases; ++phi)
        for (int t = 0; t < kTaps; ++t)
            state_->phaseTable[phi][t] = float(t <= 11 ? half[16 * (t + 1) - phi] : half[368 + phi - 16 * t]);
}

void CFsConverter::Restart_() {
    state_->readPosition = 1.0f;
    state_->writePosition = kPreRoll;
}

void CFsConverter::setSampleRate(float hostRate) {
    if (!state_)
        return;
    state_->hostRate = hostRate;
    state_->ratio = hostRate > 0.0f ? kEngineRate / hostRate : 1.0f;
    Restart_();
    if (listener_)
        listener_->OnFsConvSetSampleRate(kEngineRate);
}

void CFsConverter::setBlockSize(int frames) {
    if (!state_)
        return;
    state_->blockSize = frames > 32 ? frames : 32;
    Restart_();
    if (listener_) {
        listener_->OnFsConvSetBlockSize(kEngineBlock);
        listener_->OnFsConvInitialDelayChanged(state_->blockSize);
    }
}

float CFsConverter::getSampleRate() const {
    return state_ ? state_->hostRate : 0.0f;
}

int CFsConverter::getBlockSize() const {
    return state_ ? state_->blockSize : 0;
}

void CFsConverter::Reset() {
    if (!state_)
        return;
    Restart_();
    for (int ch = 0; ch < kChannels; ++ch)
        std::memset(state_->histories[ch], 0, sizeof(float) * kPreRoll);
}

void CFsConverter::SetNumProcessedChannels(unsigned count) {
    channels_ = count < kChannels ? count : kChannels;
    if (!state_)
        return;
    state_->channelCount = int32_t(channels_);
    for (unsigned ch = channels_; ch < kChannels; ++ch)
        state_->enableFlags[ch] &= ~1;
}

void CFsConverter::EnableChannel(unsigned channel, bool on) {
    if (!state_ || channel >= channels_)
        return;
    if (!on) {
        state_->enableFlags[channel] &= ~1;
        return;
    }
    if (state_->enableFlags[channel] == 0) {
        // Clear the samples the window will read next, so no stale audio returns.
        int start = int(state_->readPosition);
        if (start < 0)
            start = 0;
        int count = kPreRoll;
        if (start + count > kHistory)
            count = kHistory - start;
        if (count > 0)
            std::memset(state_->histories[channel] + start, 0, sizeof(float) * size_t(count));
    }
    state_->enableFlags[channel] |= 1;
}

bool CFsConverter::IsChannelEnabled(unsigned channel) const {
    return state_ && channel < channels_ && (state_->enableFlags[channel] & 1) != 0;
}

int CFsConverter::processEvents(VstEvents* events) {
    if (!events || !ring_ || !state_)
        return 1;
    for (int e = 0; e < events->numEvents; ++e) {
        const VstEvent* event = events->events[e];
        if (!event || event->type != kVstMidiType)
            continue;
        if (midiCount_ > kMidiRing - 1)
            FlushMidi_();
        const auto* midi = static_cast<const VstMidiEvent*>(event);
        MidiEntry& entry = ring_[midiWrite_];
        entry.time = int32_t(state_->ratio * float(event->deltaFrames));
        entry.skip = 0;
        entry.message = uint32_t(midi->midiData[0]) << 24 | uint32_t(midi->midiData[1]) << 16 |
                        uint32_t(midi->midiData[2]) << 8;
        midiWrite_ = (midiWrite_ + 1) % kMidiRing;
        ++midiCount_;
    }
    return 1;
}

void CFsConverter::FlushMidi_() {
    while (midiCount_ > 0) {
        const MidiEntry entry = ring_[midiRead_];
        midiRead_ = (midiRead_ + 1) % kMidiRing;
        --midiCount_;
        if (!entry.skip && listener_)
            listener_->OnFsConvMidiEvent(entry.message, entry.time);
    }
}

void CFsConverter::DeliverDueMidi_() {
    while (midiCount_ > 0) {
        MidiEntry& head = ring_[midiRead_];
        if (head.time >= kEngineBlock) {
            for (int k = 0, i = midiRead_; k < midiCount_; ++k, i = (i + 1) % kMidiRing)
                ring_[i].time -= kEngineBlock;
            return;
        }
        const MidiEntry entry = head;
        midiRead_ = (midiRead_ + 1) % kMidiRing;
        --midiCount_;
        if (!entry.skip && listener_)
            listener_->OnFsConvMidiEvent(entry.message, 0);
    }
}

void CFsConverter::UseAvx2Kernels(bool on) noexcept {
    avx2_ = on && velmar::ostin::core::math::vector_type() == 4;
    UseAvx512Kernels(on);
}

void CFsConverter::UseAvx512Kernels(bool on) noexcept {
#if defined(__x86_64__)
    avx512_ = on && avx2_ && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
              __builtin_cpu_supports("avx512vl");
#else
    avx512_ = false;
#endif
}

float CFsConverter::SoftLimit(float x) noexcept {
    const float magnitude = std::fabs(x);
    float excess = magnitude - kKnee;
    if (excess < 0.0f)
        excess = 0.0f;
    const float bend = excess * excess * excess;
    return kGain * (x - std::copysign(bend, x));
}

void CFsConverter::SoftLimitBlock(float* p) noexcept {
    static_assert(kEngineBlock % 4 == 0);
    namespace v4 = velmar::sorvik::plugin::synth::lane4;
    // SoftLimit four samples at a time, each step as it takes it (NaN passes as there).
    const v4::I4 magnitudeBits = v4::Splat(int32_t(0x7FFFFFFF));
    for (int i = 0; i < kEngineBlock; i += 4) {
        const v4::F4 x = v4::Load(p + i);
        const v4::F4 raw = v4::Abs(x) - kKnee;
        const v4::F4 excess = v4::Select(raw < v4::Splat(0.0f), v4::Splat(0.0f), raw);
        const v4::F4 bend = excess * excess * excess;
        const v4::I4 signedBend =
            (reinterpret_cast<v4::I4>(bend) & magnitudeBits) | (reinterpret_cast<v4::I4>(x) & ~magnitudeBits);
        v4::Store(p + i, kGain * (x - reinterpret_cast<v4::F4>(signedBend)));
    }
}

float CFsConverter::DotScalar(const float* row, const float* samples) noexcept {
    float sum = 0.0f;
    for (int t = 0; t < kTaps; ++t)
        sum += row[t] * samples[t];
    return sum;
}

namespace {

namespace l4 = velmar::sorvik::plugin::synth::lane4;

// The taps against two rows, four at a time, each as DotLane4 sums them; the samples are
// loaded once for both.
inline void DotPair(const float* rowA, const float* rowB, const float* samples, float& a, float& b) noexcept {
    l4::F4 x = l4::Load(samples);
    l4::F4 accA = l4::Load(rowA) * x, accB = l4::Load(rowB) * x;
    for (int t = 4; t < CFsConverter::kTaps; t += 4) {
        x = l4::Load(samples + t);
        accA += l4::Load(rowA + t) * x;
        accB += l4::Load(rowB + t) * x;
    }
    a = (accA[0] + accA[1]) + (accA[2] + accA[3]);
    b = (accB[0] + accB[1]) + (accB[2] + accB[3]);
}

// The partial sums of DotPair before they are added across: one per tap index modulo 4.
inline void PartialPair(const float* rowA, const float* rowB, const float* samples, l4::F4& accA,
                        l4::F4& accB) noexcept {
    l4::F4 x = l4::Load(samples);
    accA = l4::Load(rowA) * x, accB = l4::Load(rowB) * x;
    for (int t = 4; t < CFsConverter::kTaps; t += 4) {
        x = l4::Load(samples + t);
        accA += l4::Load(rowA + t) * x;
        accB += l4::Load(rowB + t) * x;
    }
}

// Where a frame at read position `position` reads: the first history sample, the kernel
// row below the position's phase and the fraction of the way to the next row.
struct KernelPoint {
    int i;
    int phi;
    float u;
};
inline KernelPoint KernelPointAt(float position) noexcept {
    const int i = int(position);
    const float phase = float(CFsConverter::kPhases) * (position - float(i));
    const int phi = int(phase);
    return {i, phi, phase - float(phi)};
}

// Frames f to frames of C channels one at a time, from the read position `position`: the
// frames the four-frame loops leave over.
template <int C>
inline void ConvertRemaining(const CFsConverter::State& s, const float* const* histories, float* const* outs,
                             int f, int frames, float position, bool add) noexcept {
    for (; f < frames; ++f) {
        const auto [i, phi, u] = KernelPointAt(position);
        for (int c = 0; c < C; ++c) {
            float a, b;
            DotPair(s.phaseTable[phi], s.phaseTable[phi + 1], histories[c] + i, a, b);
            float y = a + u * (b - a);
            y = y < -1.0f ? -1.0f : (y > 1.0f ? 1.0f : y);
            outs[c][f] = add ? outs[c][f] + y : y;
        }
        position += s.ratio;
    }
}

// The frames of C channels (1 or 2) that read their histories at the same positions: the
// position, phase and kernel rows of each frame are found once for all of them, and four
// frames are finished together, their partial sums added across in one transpose, as
// DotPair adds them, then interpolated and clamped as one frame is.
template <int C>
void ConvertChannels(const CFsConverter::State& s, const float* const* histories, float* const* outs,
                     int frames, bool add) noexcept {
    float position = s.readPosition;
    int f = 0;
    for (; f + 4 <= frames; f += 4) {
        l4::F4 a[C][4], b[C][4];
        float u[4];
        for (int k = 0; k < 4; ++k) {
            const auto [i, phi, fraction] = KernelPointAt(position);
            u[k] = fraction;
            for (int c = 0; c < C; ++c)
                PartialPair(s.phaseTable[phi], s.phaseTable[phi + 1], histories[c] + i, a[c][k], b[c][k]);
            position += s.ratio;
        }
        const l4::F4 weight = l4::Load(u);
        for (int c = 0; c < C; ++c) {
            l4::Transpose(a[c][0], a[c][1], a[c][2], a[c][3]);
            l4::Transpose(b[c][0], b[c][1], b[c][2], b[c][3]);
            const l4::F4 sa = (a[c][0] + a[c][1]) + (a[c][2] + a[c][3]);
            const l4::F4 sb = (b[c][0] + b[c][1]) + (b[c][2] + b[c][3]);
            l4::F4 y = l4::Clamp(sa + weight * (sb - sa), -1.0f, 1.0f);
            float* out = outs[c] + f;
            if (add)
                y = l4::Load(out) + y;
            l4::Store(out, y);
        }
    }
    ConvertRemaining<C>(s, histories, outs, f, frames, position, add);
}

#if defined(__x86_64__)
// In each half, (v0 + v1) + (v2 + v3) of the four registers' lanes after their transpose:
// the sums of four frames' partial sums, as DotPair adds them.
__attribute__((target("avx2"), always_inline)) inline __m256 SumAcross(const __m256* v) noexcept {
    const __m256 t0 = _mm256_unpacklo_ps(v[0], v[1]), t1 = _mm256_unpackhi_ps(v[0], v[1]);
    const __m256 t2 = _mm256_unpacklo_ps(v[2], v[3]), t3 = _mm256_unpackhi_ps(v[2], v[3]);
    const __m256 c0 = _mm256_shuffle_ps(t0, t2, 0x44), c1 = _mm256_shuffle_ps(t0, t2, 0xEE);
    const __m256 c2 = _mm256_shuffle_ps(t1, t3, 0x44), c3 = _mm256_shuffle_ps(t1, t3, 0xEE);
    return _mm256_add_ps(_mm256_add_ps(c0, c1), _mm256_add_ps(c2, c3));
}

// Frames f to f + 3 of both channels from their partial sums (channel 0 in the low half,
// 1 in the high) and phase fractions u: added across, interpolated and clamped as one
// frame is, then written or added.
__attribute__((target("avx2"), always_inline)) inline void FinishPairFour(const __m256* a, const __m256* b,
                                                                          const float* u, float* const* outs,
                                                                          int f, bool add) noexcept {
    const __m256 sa = SumAcross(a), sb = SumAcross(b);
    const __m256 weight = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(u));
    __m256 y = _mm256_add_ps(sa, _mm256_mul_ps(weight, _mm256_sub_ps(sb, sa)));
    y = _mm256_max_ps(_mm256_set1_ps(-1.0f), _mm256_min_ps(_mm256_set1_ps(1.0f), y));
    if (add)
        y = _mm256_add_ps(_mm256_loadu2_m128(outs[1] + f, outs[0] + f), y);
    _mm256_storeu2_m128(outs[1] + f, outs[0] + f, y);
}

// ConvertChannels<2> with AVX2: the two channels' samples of a frame side by side in one
// register against the kernel row in both halves, and the four frames' sums added across in
// each half's transpose, every lane as the four-lane form adds it.
__attribute__((target("avx2"))) void ConvertPairAvx2(const CFsConverter::State& s,
                                                     const float* const* histories, float* const* outs,
                                                     int frames, bool add) noexcept {
    const float* const h0 = histories[0];
    const float* const h1 = histories[1];
    float position = s.readPosition;
    int f = 0;
    for (; f + 4 <= frames; f += 4) {
        __m256 a[4], b[4];
        float u[4];
        for (int k = 0; k < 4; ++k) {
            const auto [i, phi, fraction] = KernelPointAt(position);
            u[k] = fraction;
            const float* rowA = s.phaseTable[phi];
            const float* rowB = s.phaseTable[phi + 1];
            __m256 x = _mm256_loadu2_m128(h1 + i, h0 + i);
            __m256 accA = _mm256_mul_ps(_mm256_broadcast_ps(reinterpret_cast<const __m128*>(rowA)), x);
            __m256 accB = _mm256_mul_ps(_mm256_broadcast_ps(reinterpret_cast<const __m128*>(rowB)), x);
            for (int t = 4; t < CFsConverter::kTaps; t += 4) {
                x = _mm256_loadu2_m128(h1 + i + t, h0 + i + t);
                accA = _mm256_add_ps(
                    accA, _mm256_mul_ps(_mm256_broadcast_ps(reinterpret_cast<const __m128*>(rowA + t)), x));
                accB = _mm256_add_ps(
                    accB, _mm256_mul_ps(_mm256_broadcast_ps(reinterpret_cast<const __m128*>(rowB + t)), x));
            }
            a[k] = accA, b[k] = accB;
            position += s.ratio;
        }
        FinishPairFour(a, b, u, outs, f, add);
    }
    ConvertRemaining<2>(s, histories, outs, f, frames, position, add);
}

// The same with AVX-512: both kernel rows of a frame against its two channels' samples in
// one register (rows A and B each in one half, both channels in each half), every product
// and sum as the AVX2 form takes it. The file is built without contracting products into
// fused multiply-adds, which this target would otherwise allow.
// (GCC 12 takes the undefined start values inside the broadcasts for uninitialised ones.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
__attribute__((target("avx512f,avx512dq,avx512vl"))) void ConvertPairAvx512(const CFsConverter::State& s,
                                                                            const float* const* histories,
                                                                            float* const* outs, int frames,
                                                                            bool add) noexcept {
    const float* const h0 = histories[0];
    const float* const h1 = histories[1];
    float position = s.readPosition;
    int f = 0;
    for (; f + 4 <= frames; f += 4) {
        __m256 a[4], b[4];
        float u[4];
        for (int k = 0; k < 4; ++k) {
            const auto [i, phi, fraction] = KernelPointAt(position);
            u[k] = fraction;
            const float* rowA = s.phaseTable[phi];
            const float* rowB = s.phaseTable[phi + 1];
            // Channels 0, 1, 0, 1 by 128-bit chunk; rows A, A, B, B.
            __m512 acc = _mm512_setzero_ps();
            for (int t = 0; t < CFsConverter::kTaps; t += 4) {
                const __m512 x = _mm512_mask_broadcast_f32x4(_mm512_broadcast_f32x4(_mm_loadu_ps(h0 + i + t)),
                                                             0xF0F0, _mm_loadu_ps(h1 + i + t));
                const __m512 w = _mm512_mask_broadcast_f32x4(_mm512_broadcast_f32x4(_mm_loadu_ps(rowA + t)),
                                                             0xFF00, _mm_loadu_ps(rowB + t));
                acc = t == 0 ? _mm512_mul_ps(w, x) : _mm512_add_ps(acc, _mm512_mul_ps(w, x));
            }
            a[k] = _mm512_castps512_ps256(acc), b[k] = _mm512_extractf32x8_ps(acc, 1);
            position += s.ratio;
        }
        FinishPairFour(a, b, u, outs, f, add);
    }
    ConvertRemaining<2>(s, histories, outs, f, frames, position, add);
}
#pragma GCC diagnostic pop
#endif

} // namespace

float CFsConverter::DotLane4(const float* row, const float* samples) noexcept {
    l4::F4 acc = l4::Load(row) * l4::Load(samples);
    for (int t = 4; t < kTaps; t += 4)
        acc += l4::Load(row + t) * l4::Load(samples + t);
    return (acc[0] + acc[1]) + (acc[2] + acc[3]);
}

void CFsConverter::RenderEngineBlock_() {
    State& s = *state_;
    for (int ch = 0; ch < kChannels; ++ch) {
        s.enginePointers[ch] = s.histories[ch] + s.writePosition;
        s.buffers[ch] = s.enginePointers[ch];
    }
    DeliverDueMidi_();
    if (listener_)
        listener_->OnFsConvProcessReplacing(s.buffers, s.buffers, kEngineBlock);
    for (unsigned ch = 0; ch < channels_; ++ch) {
        if (!(s.enableFlags[ch] & 1))
            continue;
        SoftLimitBlock(s.enginePointers[ch]);
    }
    s.writePosition += kEngineBlock;
}

int CFsConverter::MaxFramesPerPass_() const noexcept {
    // The window reads 24 samples past the last needed one and an engine block may
    // overshoot by 32; everything must stay inside one history.
    const int room = kHistory - kPreRoll - kTaps - 2 * kEngineBlock;
    const int frames = int(float(room) / state_->ratio);
    return frames > 1 ? frames : 1;
}

void CFsConverter::Convert_(float** outputs, int frames, bool add) {
    State& s = *state_;
    const float need = s.readPosition + s.ratio * float(frames);
    s.lastNeeded = int32_t(std::ceil(need)) - 1;
    while (s.lastNeeded + kTaps >= s.writePosition)
        RenderEngineBlock_();

    // The enabled channels with an output, two at a time where they can be.
    const float* histories[2];
    float* outs[2];
    int pending = 0;
    for (unsigned ch = 0; ch < channels_; ++ch) {
        float* out = outputs[ch];
        if (!out)
            continue;
        if (!(s.enableFlags[ch] & 1)) {
            if (!add)
                std::memset(out, 0, sizeof(float) * size_t(frames));
            continue;
        }
        histories[pending] = s.histories[ch], outs[pending] = out;
        if (++pending == 2) {
#if defined(__x86_64__)
            if (avx512_)
                ConvertPairAvx512(s, histories, outs, frames, add);
            else if (avx2_)
                ConvertPairAvx2(s, histories, outs, frames, add);
            else
#endif
                ConvertChannels<2>(s, histories, outs, frames, add);
            pending = 0;
        }
    }
    if (pending == 1)
        ConvertChannels<1>(s, histories, outs, frames, add);
    float position = s.readPosition;
    for (int f = 0; f < frames; ++f)
        position += s.ratio;
    s.readPosition = position;

    int consumed = s.lastNeeded;
    s.readPosition -= float(s.lastNeeded);
    s.writePosition -= s.lastNeeded;
    while (!(s.readPosition > 0.0f)) {
        s.readPosition += 1.0f;
        s.writePosition += 1;
        --consumed;
    }
    while (s.readPosition > 1.0f) {
        s.readPosition -= 1.0f;
        ++consumed;
        s.writePosition -= 1;
    }
    if (consumed > 0) {
        for (unsigned ch = 0; ch < channels_; ++ch)
            if (s.enableFlags[ch] & 1)
                std::memmove(s.histories[ch], s.histories[ch] + consumed, sizeof(float) * size_t(s.writePosition));
    }
}

void CFsConverter::ConvertSplit_(float** outputs, int frames, bool add) {
    const int pass = MaxFramesPerPass_();
    float* shifted[kChannels] = {};
    for (int done = 0; done < frames;) {
        const int n = frames - done < pass ? frames - done : pass;
        for (unsigned ch = 0; ch < channels_; ++ch)
            shifted[ch] = outputs[ch] ? outputs[ch] + done : nullptr;
        Convert_(shifted, n, add);
        done += n;
    }
}

void CFsConverter::HostBlock_(float** inputs, float** outputs, int frames, bool add) {
    if (!outputs || frames <= 0 || !state_)
        return;
    if (frames > state_->blockSize)
        setBlockSize(frames);
    if (listener_)
        listener_->OnFsConvBeginProcess(outputs);
    if (add)
        processCPP(inputs, outputs, frames);
    else
        processReplacingCPP(inputs, outputs, frames);
    if (listener_)
        listener_->OnFsConvEndProcess();
}

void CFsConverter::processReplacing(float** inputs, float** outputs, int frames) {
    HostBlock_(inputs, outputs, frames, false);
}

void CFsConverter::process(float** inputs, float** outputs, int frames) {
    HostBlock_(inputs, outputs, frames, true);
}

void CFsConverter::processReplacingCPP(float**, float** outputs, int frames) {
    ConvertSplit_(outputs, frames, false);
}

void CFsConverter::processCPP(float**, float** outputs, int frames) {
    ConvertSplit_(outputs, frames, true);
}

} // namespace velmar::q9lib
