// Changes the duration and the pitch of a stereo signal independently, while it plays.
// Speed is the time-scale factor (output duration = input duration x speed, > 0) and pitch
// the frequency factor (2 = an octave up, at least 1/8). Feed raw input with Process,
// take the result with Retrieve; nothing is allocated after construction but the FFT
// state. Not thread-safe: one thread renders it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "StretchCarry.h"

namespace verrickProTSM {

struct StretchWorkspace;

class VerrickPro {
public:
    // The frames a stretcher analysed since its Reset, kept so that they can be overlap-added
    // again from another synthesis hop fraction (ReplayWith). Holds the first kFrames.
    struct FrameLog {
        static constexpr int kFrames = 8;
        std::array<std::array<std::array<float, 4096>, 2>, kFrames> frames{};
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
    // Primes the input with zeros whose output is skipped, so the first real sample comes
    // out at once. Call after Reset.
    void ZeroPadInputBuffer() noexcept;
    void SetSpeed(double speed) noexcept;
    void SetPitch(double pitch) noexcept;
    void Process(const float* const* input, uint16_t count) noexcept;
    uint32_t Available() const noexcept;
    // Copies up to `count` ready samples per channel and zero-fills the rest of the request.
    uint32_t Retrieve(float* const* output, uint16_t count) const noexcept;
    // The next ready sample of both channels into frame[0] and frame[1]; false, with the frame
    // untouched, when none is ready.
    bool TakeFrame(float* frame) noexcept;
    // The input one analysis frame consumes: feeding at most this much per Process call
    // runs at most one frame per call.
    uint32_t AnalysisHop() const noexcept;
    // Whether the analysis of the last frame waits (at factor 1 it does not shape that frame's
    // output); runs one small step of it. It completes by itself before it is needed.
    bool AnalysisPending() const noexcept;
    void AdvanceAnalysis() noexcept;
    // Exchanges the whole state with `other`.
    void Swap(VerrickPro& other) noexcept { impl_.swap(other.impl_); }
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
    std::unique_ptr<Impl> impl_;
};

} // namespace verrickProTSM
