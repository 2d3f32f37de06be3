// Changes the duration and the pitch of a stereo signal independently, while it plays.
// Speed is the time-scale factor (output duration = input duration x speed, > 0) and pitch
// the frequency factor (2 = an octave up, at least 1/8). Feed raw input with Process,
// take the result with Retrieve; nothing is allocated after construction but the FFT
// state. Not thread-safe: one thread renders it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "StretchCarry.h"

namespace verrickProTSM {

struct StretchWorkspace;

class VerrickPro {
public:
    // The frames a stretcher analysed since its Reset, kept so that they can be overlap-added
    // again from another synthesis hop fraction (ReplayWith). Holds the first kFrames. Only
    // the frames and channels logged are read, so `frames` is left uninitialised (made with
    // make_unique_for_overwrite, the slots a log never fills stay out of memory).
    struct FrameLog {
        static constexpr int kFrames = 8;
        std::array<std::array<std::array<float, 4096>, 2>, kFrames> frames;
        int count = 0;
        bool overflowed = false;
        int32_t skip = 0;
    };

    // Stretchers that never run at the same time (those of one render thread) can share a
    // workspace; without one it makes its own.
    explicit VerrickPro(double sampleRate, std::shared_ptr<StretchWorkspace> workspace = nullptr);
    static std::shared_ptr<StretchWorkspace> MakeWorkspace();
    ~VerrickPro();
    VerrickPro(const VerrickPro&) = delete;
    VerrickPro& operator=(const VerrickPro&) = delete;

    // Empties every buffer; speed and pitch stay.
    void Reset() noexcept;
    // Whether the right channel's input is always the left's (a mono source), from the next
    // Reset on: then only the left one runs, and both channels give its output.
    void SetMono(bool mono) noexcept;
    // Primes the input with zeros whose output is skipped, so the first real sample comes
    // out at once. Call after Reset.
    void ZeroPadInputBuffer() noexcept;
    // Either, called again with the value it holds, returns at once (a caller may set them
    // every sample).
    void SetSpeed(double speed) noexcept {
        if (speed != speed_)
            applySpeed_(speed);
    }
    void SetPitch(double pitch) noexcept {
        if (pitch != pitch_)
            applyPitch_(pitch);
    }
    void Process(const float* const* input, uint16_t count) noexcept;
    uint32_t Available() const noexcept;
    // Copies up to `count` ready samples per channel and zero-fills the rest of the request.
    uint32_t Retrieve(float* const* output, uint16_t count) const noexcept;
    // The next ready sample of both channels into frame[0] and frame[1]; false, with the frame
    // untouched, when none is ready.
    bool TakeFrame(float* frame) noexcept;
    // Up to `count` ready samples of each channel into left and right, consumed; returns
    // how many (none is written past them).
    uint32_t TakeFrames(float* left, float* right, uint32_t count) noexcept;
    // The input one analysis frame consumes: feeding at most this much per Process call
    // runs at most one frame per call.
    uint32_t AnalysisHop() const noexcept;
    // Whether the analysis of the last frame waits (at factor 1 it does not shape that frame's
    // output); runs one small step of it. It completes by itself before it is needed.
    bool AnalysisPending() const noexcept;
    void AdvanceAnalysis() noexcept;
    // The frames this state has analysed whole since it was made: those away from factor 1
    // (at factor 1 the analysis runs in steps). The count moves with the state through Swap.
    uint64_t WholeFramesRun() const noexcept;
    // Exchanges the whole state with `other`.
    void Swap(VerrickPro& other) noexcept {
        impl_.swap(other.impl_);
        std::swap(speed_, other.speed_);
        std::swap(pitch_, other.pitch_);
    }
    // The stretcher's time-scale factor (speed x pitch).
    double StretchFactor() const noexcept;
    // What Reset leaves of the state before it (StretchCarry), with the waiting analysis
    // completed; loaded after a Reset.
    void SaveCarry(StretchCarry& carry) noexcept;
    void LoadCarry(const StretchCarry& carry) noexcept;
    // Whether the frames after a Reset at `factor` run the same from either carry.
    static bool CarriesAlike(const StretchCarry& a, const StretchCarry& b, double factor) noexcept;
    // Takes the synthesis hop's fraction of a carry saved from another stretcher, as it would
    // stand here had that one been reset and run the frames this one ran since its own
    // Reset. Exact when the factor is 1 and at least one frame ran, where no other state
    // outlives Reset.
    void CarryFrom(const StretchCarry& saved) noexcept;
    // Keeps the frames analysed from the next Reset on in `log` (none when null); the log
    // stays with this stretcher's state through Swap.
    void KeepFrames(FrameLog* log) noexcept;
    // Whether two carries differ in nothing that the frames' analysis reads: only the
    // synthesis hop's fraction may differ.
    static bool CarriesAlikeButSynthesis(const StretchCarry& a, const StretchCarry& b,
                                         double factor) noexcept;
    // Overlap-adds the logged frames again as they would have been added after a Reset with
    // `carry` loaded, leaving the state and output that start would have (when the two carries
    // pass CarriesAlikeButSynthesis). False, with the state spoilt, when the log does not
    // hold every frame since the Reset, or when from `carry` the output would have begun
    // before the last of them (that start would not have run it yet).
    bool ReplayWith(const StretchCarry& carry) noexcept;

    class Impl;

private:
    void applySpeed_(double speed) noexcept;
    void applyPitch_(double pitch) noexcept;

    std::unique_ptr<Impl> impl_;
    // The speed and pitch the state holds (those of Impl), swapped with it.
    double speed_ = 1.0, pitch_ = 1.0;
};

} // namespace verrickProTSM
