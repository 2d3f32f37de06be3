// The time-stretch engine behind the facade: an input ring feeding 4096-sample frames to
// the phase vocoder, whose output is resampled by the pitch factor into an output ring.
// Stretching by speed x pitch and resampling by 1/pitch gives duration x speed and every
// frequency x pitch.
#pragma once

#include <array>
#include <cstdint>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "RingBuffer.h"
#include "StereoResamplerFixed_c.h"
#include "VerrickPro.h"
#include "VerrickPro_StretcherBest.h"

namespace verrickProTSM {

class VerrickPro::Impl {
public:
    static constexpr uint32_t kFrame = 4096;

    Impl(double sampleRate, std::shared_ptr<StretchWorkspace> workspace);

    void Reset() noexcept;
    void SetMono(bool mono) noexcept { stretcher_.SetMono(mono); }
    void ZeroPadInputBuffer() noexcept;
    void SetSpeed(double speed) noexcept;
    void SetPitch(double pitch) noexcept;
    void Process(const float* const* input, uint32_t count) noexcept;
    uint32_t Available() const noexcept { return output_.Readable(); }
    uint32_t Retrieve(float* const* output, uint32_t count) const noexcept;
    // Both channels go out in one store: a caller reading the two together then takes them
    // straight from the store, without waiting for it to reach the cache.
    bool TakeFrame(float* frame) noexcept {
        float next[2];
        if (!output_.ReadFrame(next))
            return false;
#if defined(__SSE2__)
        _mm_storel_pi(reinterpret_cast<__m64*>(frame),
                      _mm_unpacklo_ps(_mm_set_ss(next[0]), _mm_set_ss(next[1])));
#else
        frame[0] = next[0];
        frame[1] = next[1];
#endif
        return true;
    }

    uint32_t TakeFrames(float* left, float* right, uint32_t count) noexcept {
        float* target[2] = {left, right};
        return output_.Read(target, count);
    }

    const VerrickPro_StretcherBest& Stretcher() const noexcept { return stretcher_; }
    void CarryFrom(const StretchCarry& saved) noexcept { stretcher_.CarryFrom(saved); }
    void SaveCarry(StretchCarry& carry) noexcept { stretcher_.SaveCarry(carry); }
    void LoadCarry(const StretchCarry& carry) noexcept { stretcher_.LoadCarry(carry); }
    bool AnalysisPending() const noexcept { return stretcher_.AnalysisPending(); }
    void AdvanceAnalysis() noexcept { stretcher_.AdvanceAnalysis(); }
    void KeepFrames(FrameLog* log) noexcept { log_ = log; }
    bool ReplayWith(const StretchCarry& carry) noexcept;
    int32_t SkipCount() const noexcept { return skip_; }
    uint64_t WholeFramesRun() const noexcept { return wholeFrames_; }
    uint32_t ZeroPadCount() const noexcept { return zeroPad_; }

private:
    void output_stage_(uint32_t offset, uint32_t n) noexcept;
    // Adds one analysed frame in and passes the finished samples on.
    void overlapAdd_(const float* const* frame) noexcept;

    std::shared_ptr<StretchWorkspace> workspace_;
    int32_t skip_ = 0;
    double speed_ = 1.0;
    double pitch_ = 1.0;
    // Between calls it holds less than a frame, and the player feeds at most a hop of 1024 a
    // call: a frame and a hop fit (a larger call is taken in parts, the frames running between).
    DspToolLibrary::RingBuffer<float, 13, 2, kFrame + 1024 + 2> input_;
    // Order 13, not 12: one frame resampled an octave or two down yields up to 4096
    // samples, which a ring of 4094 would cut.
    mutable DspToolLibrary::RingBuffer<float, 13, 2> output_;
    VerrickPro_StretcherBest stretcher_;
    StereoResamplerFixed_c resampler_;
    // A frame long: the synthesis hop, at most 1024, is all a frame moves it on. Rings, whose
    // front is the stretcher's OverlapStart().
    std::array<std::array<float, kFrame>, 2> accumulator_{};
    // Filled and read within one call: the workspace's.
    std::array<std::array<float, kFrame>, 2>& frame_;
    std::array<std::array<float, 2 * kFrame>, 2>& resampled_;
    uint32_t zeroPad_ = 0;
    FrameLog* log_ = nullptr;
    uint64_t wholeFrames_ = 0;
};

} // namespace verrickProTSM
