// The six-pad engine of the sample player. Holds the 108 pad parameter values, turns them
// into each pad's coefficients (stretch ratio and pitch, envelope rates, level and pan
// gains), plays notes 36 to 41 on pads 0 to 5 and mixes the pads frame by frame into an
// effect send bus and a dry bus, both through a DC-blocking high-pass. Samples reach the
// pads through the loader: the render thread only names the sample a pad wants and takes
// it once it has loaded; a note for a pad whose new sample is still loading (just after a
// program change) plays when the sample arrives, not on the sample it replaces.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "TolvarAUv3/TolvarParameterTable.h"
#include "TolvarAUv3/TolvarPart.h"
#include "padengine/PadSampleLoader.h"

namespace velmar::tarnvex {

class Tolvar {
public:
    using Loader = sorvik::plugin::corvo::BasicPadSampleLoader<sorvik::plugin::corvo::TolvarLoaderTraits>;
    static constexpr int kFirstNote = 36;
    // The largest time-scale factor x pitch factor the stretcher runs with, and the smallest
    // (1 / this): both hops stay at least one sample.
    static constexpr double kMaximumStretch = 1024.0;
    // The high-pass: input scale and feedback of the ~9 Hz DC blocker.
    static constexpr float kDcInputScale = 0.9993459f;
    static constexpr float kDcFeedback = 0.99869186f;

    Tolvar(float sampleRate, float maximumSeconds);
    // Returns every sample the pads hold.
    ~Tolvar();
    Tolvar(const Tolvar&) = delete;
    Tolvar& operator=(const Tolvar&) = delete;

    void setSampleLibrary(velmar::pelk::CorvoSampleLibrary* library) noexcept { loader_.setLibrary(library); }
    void setSampleRate(float sampleRate) noexcept;
    // A tempo of 0, below 0 or not finite is ignored: the last good tempo stays.
    void setTempo(float bpm) noexcept;
    float tempo() const noexcept { return tempo_; }
    void setParameter(unsigned index, float value) noexcept;
    float getParameter(unsigned index) const noexcept {
        return index < values_.size() ? values_[index] : 0.0f;
    }
    // A pad's sample by catalogue identifier (0: none); loads off the render thread.
    void setSample(int pad, uint64_t identifier) noexcept;
    void note(int note, bool on) noexcept;
    void allSoundOff() noexcept;
    // One frame: send and dry each receive a stereo pair.
    void processSample(float* send, float* dry) noexcept;
    // What `frames` calls of processSample would give, four values a frame into `out`:
    // send left and right, dry left and right. The pads render a block each in turn.
    void processBlock(float* out, uint32_t frames) noexcept;
    // No pad plays and the DC blockers are at rest: each frame comes out as exact zeros.
    bool silent() const noexcept;
    // While silent(): what `frames` calls of processSample would do (their output is zero).
    void skipSilence(uint32_t frames) noexcept;
    void resume() noexcept;
    float getCurrentPlayPosition(int pad) const noexcept;
    static const TolvarParameterRecord* parameterDescriptionAll(uint32_t& count) {
        return tolvarParameterTable(count);
    }

    // Render thread, once per block: pads take the samples that finished loading, and
    // notes that waited for them start; silent pads give back their spare stretchers and
    // pads that sound take one.
    void adoptSamples() noexcept;
    // Render thread when rendering offline (may wait): every requested sample is in its pad.
    void settleSamples() noexcept;
    // Render thread, once per block of `frames`, before its events: a share of the work the
    // pads would otherwise do all at once in some later block (frames away from factor 1
    // run ahead of need, spread over the blocks; in small steps the analyses their
    // stretchers left waiting, then what their next strikes would set up). `struck` has bit
    // p set for a pad the block strikes.
    void prepareAhead(uint32_t frames, uint32_t struck = 0) noexcept;
    // Any thread but the render thread: waits until the requests made so far are handed over.
    void waitForSamples() { loader_.waitUntilIdle(); }

    const TolvarPart& pad(int index) const noexcept { return *pads_[size_t(index)]; }

private:
    // What a strike of a pad plays with, from the parameter values.
    struct Strike {
        float start = 0, loopStart = 0, length = 1, fade = 0;
        bool backward = false, loop = false, snap = false;
        TolvarPart::EgMode mode = TolvarPart::EgMode::Gate;
    };
    Strike strike_(int pad) const noexcept;
    // Runs ahead of need the frames of the pads away from factor 1 that would otherwise fall
    // due together: in a block of `frames`, as few as keep every pad's output from running
    // out before the block its frame is run in. Returns the frames run.
    uint32_t feedAhead_(uint32_t frames, uint32_t struck) noexcept;
    void startPad_(int pad) noexcept;
    void updateVerrickParam_(int pad) noexcept;
    void updateCoef_(unsigned index) noexcept;
    float clamped_(int pad, int parameter) const noexcept;
    // Render thread: the pad takes its finished load, with the stretchers made for it.
    bool takeSample_(int pad) noexcept;
    // Render thread: lends the spares made or given back to the pads that sound without one,
    // and asks the loader's thread for more when they are short.
    void lendSpares_() noexcept;
    int rounded_(int pad, int parameter) const noexcept;

    float sampleRate_;
    float tempo_ = 10.0f;
    std::array<float, pad::kAll> values_{};
    std::array<std::unique_ptr<TolvarPart>, pad::kPads> pads_;
    std::atomic<bool> samplesRequested_{false};
    // Pads whose note waits for the sample being loaded.
    std::array<bool, pad::kPads> deferred_{};
    int nextPrepared_ = 0;
    // Previous scaled input and previous output per channel: send left, send right, dry
    // left, dry right.
    std::array<float, 4> dcInput_{}, dcOutput_{};
    // A pad's stretchers are made on the loader's thread when its first sample has loaded
    // and taken with that sample, so a pad that never gets one holds none.
    std::array<TolvarPart::Work, pad::kPads> work_;
    std::array<std::atomic<bool>, pad::kPads> workReady_{};
    std::array<bool, pad::kPads> workMade_{}; // loader's thread only
    // What every stretcher of this engine shares (they all run on its render thread).
    std::shared_ptr<verrickProTSM::StretchWorkspace> workspace_; // loader's thread only
    // Spare stretchers, only as many as pads have sounded at once: made on the loader's
    // thread (the first `sparesMade_` of `madeSpares_`, up to `sparesWanted_`), then kept on
    // the render thread, the `idleSpares_` first of `spares_` not lent to a pad.
    std::array<TolvarPart::Spare, pad::kPads> madeSpares_;
    std::atomic<int> sparesMade_{0}, sparesWanted_{0};
    std::array<TolvarPart::Spare, pad::kPads> spares_;
    int sparesTaken_ = 0, idleSpares_ = 0;
    Loader loader_;
};

} // namespace velmar::tarnvex
