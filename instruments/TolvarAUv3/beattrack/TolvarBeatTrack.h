// Tempo estimation of a user sample: the sample, as one mono channel at 44100 Hz, goes
// through a beat tracker, and the beat times that come back become one tempo by a
// histogram of the inter-beat tempi and the mean around its mode. With the signal at hand
// that tempo is then set right against the signal's onsets: its octave (half, double) and
// its exact period, which the tracker's hop grid leaves a few BPM off. Main thread (or a
// worker of the editor's); not shared with the render thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "TolvarAUv3/timestretch/SingleChannelResampler_c.h"

namespace velmar::sorvik::plugin::tolvar {

// A beat tracker over a whole mono 44100 Hz signal: the beat times it finds, in seconds,
// increasing.
class TolvarBeatTracker {
public:
    virtual ~TolvarBeatTracker() = default;
    // Forgets everything of the previous signal.
    virtual void reset() = 0;
    // Appends the beat times of `signal` to `ticks`.
    virtual void compute(const std::vector<float>& signal, std::vector<float>& ticks) = 0;
};

// aubio's tempo tracker ("default" method, 1024-sample window, hops of 512).
std::unique_ptr<TolvarBeatTracker> makeAubioBeatTracker();

class TolvarBeatTrack {
public:
    static constexpr double kAnalysisRate = 44100.0;
    static constexpr uint32_t kChunk = 1024;

    explicit TolvarBeatTrack(std::unique_ptr<TolvarBeatTracker> tracker = makeAubioBeatTracker());

    // Analyses `count` mono samples (full scale 1) at `rate` and stores the tempo in m_BPM
    // (0 without two beats); false, with nothing changed, for a count of 0.
    bool ComputeBPM(const float* samples, uint32_t count, double rate);
    // The tempo of m_ticks (checked against m_input when it holds the signal); empties both.
    bool EstimateBPM();

    std::unique_ptr<TolvarBeatTracker> _beatTracker;
    std::vector<float> m_input;
    std::vector<float> m_ticks;
    float m_confidence = 0.0f;
    float m_BPM = 0.0f;
    verrickProTSM::SingleChannelResampler_c m_resampler;

private:
    void fillSignal_(const float* samples, uint32_t count, double rate);
};

} // namespace velmar::sorvik::plugin::tolvar
