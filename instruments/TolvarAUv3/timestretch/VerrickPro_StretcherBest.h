// The phase vocoder of the time-stretch engine. Frames of 4096 samples come in every
// analysis hop Ha and are overlap-added every synthesis hop Hs, so the output lasts Hs/Ha
// times the input. Peaks of the left + right mix divide the spectrum into regions whose
// bins are locked to their peak's phase advance; left and right keep their phase offset to
// the mix; regions around an attack reset their phases. A factor of exactly 1 overlap-adds
// the analysed frames unchanged: there the analysis does not shape the frame's output, so
// it is left pending and run a step at a time (AdvanceAnalysis), or whole before anything
// that reads it (the next frame, a factor change, Reset).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include <kiss_fft.h>

#include <memory>

#include "RealTransform.h"
#include "StretchCarry.h"
#include "StretchWorkspace.h"
#include "VerrickPro_TransientDetector.h"

namespace verrickProTSM {

struct PhaseLockData {
    uint16_t peak = 0;
    uint16_t start = 0;
    uint16_t end = 0;
    uint16_t savedPeak = 0;
    uint16_t previousPeak = 0;
};

class VerrickPro_StretcherBest {
public:
    static constexpr int N = 4096;
    static constexpr int kBins = N / 2 + 1;

    using Carry = StretchCarry;

    // Without a workspace it makes its own.
    explicit VerrickPro_StretcherBest(double sampleRate,
                                      std::shared_ptr<StretchWorkspace> workspace = nullptr);
    ~VerrickPro_StretcherBest();
    VerrickPro_StretcherBest(const VerrickPro_StretcherBest&) = delete;
    VerrickPro_StretcherBest& operator=(const VerrickPro_StretcherBest&) = delete;

    void Reset() noexcept;
    // Whether the right channel's input is the left's bit for bit from the next Reset on (a
    // mono source): then only the left channel runs, and its frame and accumulator (the only
    // ones written) stand for both channels.
    void SetMono(bool mono) noexcept { monoNext_ = mono; }
    bool Mono() const noexcept { return mono_; }
    void SetStretchFactor(double f) noexcept;
    // Windows the two input channels in place, overlap-adds into the two accumulators and
    // returns the count of finished samples at their front. The accumulators are rings of N
    // whose front is OverlapStart() (before the call): the caller empties the finished slots.
    uint32_t Process(float* const* input, float* const* output) noexcept;
    // The two halves of Process. Analyse windows the frames and turns them into the frames
    // to overlap-add, in place; nothing it does depends on the synthesis hops. OverlapAdd adds
    // them in and moves on by one synthesis hop, whose fraction alone it carries.
    void Analyse(float* const* frames) noexcept;
    // Analyse of frames already windowed (by Window(), the first Channels() channels).
    void AnalyseWindowed(float* const* frames) noexcept;
    const float* Window() const noexcept { return analysisWindow_.data(); }
    int Channels() const noexcept { return channelCount_(); }
    uint32_t OverlapAdd(const float* const* frames, float* const* output) noexcept;
    // The slot of the accumulators' rings where the next overlap-add's output begins: 0 after
    // a Reset or RestartOverlap, moved on by each synthesis hop.
    uint32_t OverlapStart() const noexcept { return overlapStart_; }
    // The overlap-add as a Reset leaves it, with the synthesis hop's fraction `remainder`:
    // the frames analysed since the Reset can be added in again from here.
    void RestartOverlap(double synthesisRemainder) noexcept;
    // Whether two carries differ in nothing but the synthesis hop's fraction, which the
    // analysis never reads (see CarriesAlike).
    static bool CarriesAlikeButSynthesis(const Carry& a, const Carry& b, double factor) noexcept;
    // Whether a frame's analysis waits; one step of it (a small share of a frame's work).
    bool AnalysisPending() const noexcept { return pendingStep_ < kAnalysisSteps; }
    void AdvanceAnalysis() noexcept;
    void CompleteAnalysis() noexcept;

    // The carry as Reset would find it (the waiting analysis completed first), and one put in
    // its place after a Reset.
    void SaveCarry(Carry& carry) noexcept;
    void LoadCarry(const Carry& carry) noexcept;
    // Whether the frames after a Reset at stretch factor `factor` run the same from either
    // carry. The fractions always count; the peaks reach past the first frame only through a
    // region whose attack countdown starts at 2 there, which takes a factor of at least the
    // detector's kLongAttackFactor.
    static bool CarriesAlike(const Carry& a, const Carry& b, double factor) noexcept;
    // The synthesis hop's fraction a saved carry holds, advanced as by the frames run here at
    // a whole synthesis hop (the fraction then stays after the first).
    void CarryFrom(const Carry& saved) noexcept {
        const double sum = exactSynthesisHop_ + saved.synthesisRemainder;
        synthesisRemainder_ = sum - std::trunc(sum);
    }
    int32_t AnalysisHop() const noexcept { return analysisHop_; }
    int32_t SynthesisHop() const noexcept { return synthesisHop_; }
    double StretchFactor() const noexcept { return stretchFactor_; }
    float LockCoefficient() const noexcept { return lockCoefficient_; }
    uint16_t LowestBin() const noexcept { return lowestBin_; }
    uint16_t PeakCount() const noexcept { return previousPeakCount_; }
    const PhaseLockData& Lock(int i) const noexcept { return lock_[size_t(i)]; }
    const VerrickPro_TransientDetector& Detector() const noexcept { return detector_; }
    // Regions of influence of `count` peaks already written into the table.
    static void PhaseLocking(uint16_t count, uint16_t previousCount, PhaseLockData* table,
                             uint16_t lowestBin) noexcept;

private:
    using Spectrum = std::array<float, kBins>;
    // Spectra of this frame ([0]) and of the frames before it ([1], [2]): each frame they pass
    // on their places rather than their contents, the oldest becoming the next frame's.
    template <size_t Count> class History {
    public:
        History() noexcept {
            for (size_t i = 0; i < Count; ++i)
                order_[i] = &slots_[i];
        }
        History(const History&) = delete;
        History& operator=(const History&) = delete;
        Spectrum& operator[](size_t back) noexcept { return *order_[back]; }
        void Advance() noexcept { std::rotate(order_.begin(), order_.end() - 1, order_.end()); }

    private:
        std::array<Spectrum, Count> slots_{};
        std::array<Spectrum*, Count> order_{};
    };
    // A channel's spectrum holds the windowed frame whose analysis waits until the analysis
    // transforms it (pendingFrame_).
    struct Channel {
        std::array<kiss_fft_cpx, kBins> spectrum{};
        History<2> phases;
        Spectrum synthesisPhase{};
        Spectrum& phase() noexcept { return phases[0]; }
        Spectrum& previousPhase() noexcept { return phases[1]; }
    };

    static constexpr int kMixSteps = 6;
    // Two transforms, the mix in shares, the peaks and attacks, the phases.
    static constexpr int kAnalysisSteps = kMixSteps + 4;

    // Spectrum of one windowed channel; the right channel takes the left's when sameChannels_
    // (set first, from the two frames) holds.
    void Transform(int channel, const float* frame) noexcept;
    // Magnitudes and phases of the bins from `from` to before `to`.
    void MakeChannelMix(int from, int to) noexcept;
    // Peaks and their regions, and the attack countdowns.
    void TrackPeaks() noexcept;
    // The synthesis phases, and the history the next frame reads.
    void TrackPhases() noexcept;
    void CalculateSynthesisPhase() noexcept;
    // The factor and offset of the mix's synthesis phases of one region, after the regions
    // below it; ApplyLocks turns them into the phases of all regions at once, the channels'
    // in the same pass.
    void RigitLockPhase(float x, uint16_t peak, uint16_t previousPeak, uint16_t start,
                        uint16_t length) noexcept;
    // RigitLockPhase of every region when none has an attack.
    void LockCalm() noexcept;
    void ApplyLocks(int from, int to) noexcept;
    // The frames to overlap-add, in place of the windowed input (a factor other than 1).
    void SynthesizeChunk(float* const* frames) noexcept;
    void plainUpdate_(int from, int to, float factor) noexcept;
    // A region's factor and offset into its bins.
    void fillLock_(float x, float offset, int start, int end) noexcept;
    void channelPhases_(int from, int to) noexcept;

    uint16_t lowestBin_;
    int32_t analysisHop_ = 1024;
    double exactAnalysisHop_ = 1024, analysisRemainder_ = 0;
    int32_t synthesisHop_ = 1024;
    double exactSynthesisHop_ = 1024, synthesisRemainder_ = 0;
    // The window (analysis and synthesis alike), its mean and each bin's phase advance per
    // sample: the same for every stretcher, made once a process and only read. Built at run
    // time with the library's cosf: a table folded at compile time (constexpr) takes the
    // correctly rounded cosine instead, which differs in 21 of the 4096 window entries and
    // changes the sound.
    struct Tables {
        Tables() noexcept;
        std::array<float, N> window{};
        float windowMean = 0;
        std::array<float, kBins> omega{};
    };
    static const Tables& tables_() noexcept;
    const std::array<float, N>& analysisWindow_;
    const float analysisWindowMean_;
    const std::array<float, N>& synthesisWindow_;
    double stretchFactor_ = 1.0;
    float lockCoefficient_ = 1.0f;
    VerrickPro_TransientDetector detector_;
    std::array<Channel, 2> channels_{};
    // Whether the right channel's frame is the left's bit for bit (a mono sample).
    bool sameChannels_ = false;
    // A mono source (SetMono) since the last Reset, and the one the next Reset takes.
    bool mono_ = false, monoNext_ = false;
    // The channels that run: the left alone for a mono source.
    int channelCount_() const noexcept { return mono_ ? 1 : 2; }
    std::shared_ptr<StretchWorkspace> workspace_;
    // The workspace's transform: one serves both channels, as it keeps nothing between calls.
    RealTransform& transform_;
    const std::array<float, kBins>& omega_;
    // The sum of the windows added, a ring of N from overlapStart_ on (one slot spare).
    std::array<float, N + 1> normalisation_{};
    uint32_t overlapStart_ = 0;
    // Filled and read within one call: the workspace's. The transforms' frame; between them,
    // while the phases are locked, each locked bin's factor and offset.
    std::array<float, 2 * N + 2>& scratch_;
    float* lockFactors_() noexcept { return scratch_.data(); }
    float* lockOffsets_() noexcept { return scratch_.data() + kBins; }
    // Each channel's magnitudes: filled and read within one call away from factor 1 (at
    // factor 1 nothing reads them), the workspace's.
    std::array<Spectrum, 2>& magnitude_;
    uint16_t previousPeakCount_ = 0;
    std::array<int16_t, kBins> countdown_{};
    History<2> mixMagnitudes_;
    History<3> mixPhases_;
    Spectrum& mixMagnitude_() noexcept { return mixMagnitudes_[0]; }
    Spectrum& previousMixMagnitude_() noexcept { return mixMagnitudes_[1]; }
    Spectrum& mixPhase_() noexcept { return mixPhases_[0]; }
    Spectrum& previousMixPhase_() noexcept { return mixPhases_[1]; }
    Spectrum& mixPhaseTwoBack_() noexcept { return mixPhases_[2]; }
    std::array<PhaseLockData, kBins> lock_{};
    Spectrum mixSynthesisPhase_{};
    // The bins locked so far in this frame.
    uint16_t lockedFrom_ = 0, lockedTo_ = 0;
    // The windowed frame of a channel whose analysis waits, in the place of its spectrum (the
    // transform reads the frame before it writes the spectrum), and the step it has reached.
    float* pendingFrame_(int c) noexcept { return &channels_[size_t(c)].spectrum[0].r; }
    int pendingStep_ = kAnalysisSteps;
};

} // namespace verrickProTSM
