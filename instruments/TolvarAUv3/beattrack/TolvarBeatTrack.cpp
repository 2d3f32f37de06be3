#include "TolvarBeatTrack.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "AubioLibrary.h"

namespace velmar::sorvik::plugin::tolvar {

namespace {

// Beats closer than this (above 2000 BPM) say nothing about a tempo; the histogram leaves
// them out, so no interval can make it grow without bound.
constexpr float kShortestInterval = 0.03f;

class AubioBeatTracker final : public TolvarBeatTracker {
public:
    static constexpr uint_t kWindow = 1024;
    static constexpr uint_t kHop = 512;
    // aubio's own silence threshold, -90 dB.
    static constexpr float kSilence = 3.1622776e-5f;
    static constexpr double kNear = 0.1;

    void reset() override {}

    static bool soundsNear_(const std::vector<float>& signal, double seconds) {
        const double rate = TolvarBeatTrack::kAnalysisRate;
        const auto first = size_t(std::max(0.0, (seconds - kNear) * rate));
        const auto end = std::min(signal.size(), size_t(std::max(0.0, (seconds + kNear) * rate)));
        for (size_t i = first; i < end; ++i)
            if (std::fabs(signal[i]) > kSilence)
                return true;
        return false;
    }

    void compute(const std::vector<float>& signal, std::vector<float>& ticks) override {
        const AubioLibrary* aubio = AubioLibrary::get();
        if (!aubio)
            return; // no beats: the estimate gives 0 and the editor writes 120
        // aubio has no reset of its own: every signal gets a fresh tracker.
        aubio_tempo_t* tempo = aubio->new_aubio_tempo("default", kWindow, kHop, uint_t(TolvarBeatTrack::kAnalysisRate));
        fvec_t* hop = aubio->new_fvec(kHop);
        fvec_t* beat = aubio->new_fvec(1);
        if (tempo && hop && beat) {
            // A beat is reported by a new last-beat position: the hop's beat flag alone misses
            // beats that fall on a hop boundary (flag 0) or in a silent hop (cleared, as
            // between the clicks of a click track). A beat with nothing sounding within
            // 100 ms of it is the tracker's guess in silence and is left out.
            uint_t last = aubio->aubio_tempo_get_last(tempo);
            for (size_t at = 0; at < signal.size(); at += kHop) {
                const size_t n = std::min<size_t>(kHop, signal.size() - at);
                std::copy_n(signal.data() + at, n, hop->data);
                std::fill(hop->data + n, hop->data + kHop, 0.0f);
                aubio->aubio_tempo_do(tempo, hop, beat);
                const bool moved = aubio->aubio_tempo_get_last(tempo) != last;
                last = aubio->aubio_tempo_get_last(tempo);
                if (beat->data[0] == 0.0f && !moved)
                    continue;
                const float when = float(aubio->aubio_tempo_get_last_s(tempo));
                if (soundsNear_(signal, double(when)))
                    ticks.push_back(when);
            }
        }
        if (beat)
            aubio->del_fvec(beat);
        if (hop)
            aubio->del_fvec(hop);
        if (tempo)
            aubio->del_aubio_tempo(tempo);
    }
};

} // namespace

std::unique_ptr<TolvarBeatTracker> makeAubioBeatTracker() {
    return std::make_unique<AubioBeatTracker>();
}

TolvarBeatTrack::TolvarBeatTrack(std::unique_ptr<TolvarBeatTracker> tracker) : _beatTracker(std::move(tracker)) {}

bool TolvarBeatTrack::ComputeBPM(const float* samples, uint32_t count, double rate) {
    if (count == 0)
        return false;
    try {
        if (_beatTracker)
            _beatTracker->reset();
        m_resampler.Reset();
        fillSignal_(samples, count, rate);
        if (_beatTracker)
            _beatTracker->compute(m_input, m_ticks);
    } catch (const std::exception&) {
        // The estimate is made from whatever ticks came before the failure.
    }
    EstimateBPM();
    return true;
}

void TolvarBeatTrack::fillSignal_(const float* samples, uint32_t count, double rate) {
    if (rate == kAnalysisRate) {
        m_input.assign(samples, samples + count);
        return;
    }
    const float r = float(kAnalysisRate / rate);
    m_input.assign(size_t(r * float(count) + 64.0f), 0.0f);
    size_t written = 0;
    std::vector<float> out(size_t(std::ceil(double(r) * (kChunk + verrickProTSM::SingleChannelResampler_c::HistoryLength))) + 2);
    for (uint32_t at = 0; at < count; at += kChunk) {
        const uint32_t n = std::min(kChunk, count - at);
        if (m_resampler.rate() != r)
            m_resampler.SetPitchFactor(r);
        const uint32_t m = m_resampler.ResampleProcess(samples + at, n, out.data());
        const size_t keep = std::min<size_t>(m, m_input.size() - written);
        std::copy_n(out.data(), keep, m_input.data() + written);
        written += keep;
    }
}

namespace {

// The onset envelope: the rise of the RMS level in frames of 5 ms, of the signal and of its
// first difference (which lifts the highs: snares and hats against kicks), each band scaled
// to its own peak and the highs weighted 3/4, smoothed over about 10 ms so it can be
// read between frames.
constexpr size_t kEnvelopeFrame = 220;
constexpr double kFramesPerSecond = TolvarBeatTrack::kAnalysisRate / double(kEnvelopeFrame);

std::vector<float> bandRise(const std::vector<float>& signal, bool difference) {
    const size_t frames = signal.size() / kEnvelopeFrame;
    std::vector<float> rise(frames, 0.0f);
    double previous = 0.0;
    float last = 0.0f;
    float peak = 0.0f;
    for (size_t f = 0; f < frames; ++f) {
        double energy = 0.0;
        for (size_t i = 0; i < kEnvelopeFrame; ++i) {
            const float x = signal[f * kEnvelopeFrame + i];
            const double v = difference ? double(x) - double(last) : double(x);
            last = x;
            energy += v * v;
        }
        const double level = std::sqrt(energy / double(kEnvelopeFrame));
        rise[f] = float(std::max(0.0, level - previous));
        peak = std::max(peak, rise[f]);
        previous = level;
    }
    if (peak > 0.0f)
        for (float& r : rise)
            r /= peak;
    return rise;
}

std::vector<float> onsetEnvelope(const std::vector<float>& signal) {
    constexpr double kHighWeight = 0.75;
    const auto low = bandRise(signal, false), high = bandRise(signal, true);
    const size_t frames = low.size();
    constexpr int kRadius = 4;
    constexpr double kSigma = 2.0;
    std::vector<float> smooth(frames, 0.0f);
    for (size_t f = 0; f < frames; ++f) {
        double sum = 0.0, weight = 0.0;
        for (int k = -kRadius; k <= kRadius; ++k) {
            const long at = long(f) + k;
            if (at < 0 || at >= long(frames))
                continue;
            const double w = std::exp(-0.5 * k * k / (kSigma * kSigma));
            sum += w * (low[size_t(at)] + kHighWeight * high[size_t(at)]);
            weight += w;
        }
        smooth[f] = float(sum / weight);
    }
    return smooth;
}

double envelopeAt(const std::vector<float>& envelope, double frame) {
    const auto i = size_t(frame);
    if (frame < 0 || i + 1 >= envelope.size())
        return 0.0;
    const double t = frame - double(i);
    return (1.0 - t) * envelope[i] + t * envelope[i + 1];
}

// The mean envelope on a grid of beats `period` frames apart, at the grid's best phase.
double combScore(const std::vector<float>& envelope, double period) {
    if (period < 1.0 || envelope.size() < 2)
        return 0.0;
    double best = 0.0;
    for (double phase = 0.0; phase < period; phase += 0.5) {
        double sum = 0.0;
        int beats = 0;
        for (double at = phase; at + 1.0 < double(envelope.size()); at += period) {
            sum += envelopeAt(envelope, at);
            ++beats;
        }
        if (beats > 0)
            best = std::max(best, sum / beats);
    }
    return best;
}

// The tracker's tempo set right by the signal: of the tempo, its half and its double (within
// 50 .. 220 BPM), the fastest whose beats are nearly as strong as those of the slower one
// (a slower grid whose beats are clearly stronger shows the faster one to be half-beats);
// each taken at the period whose grid of beats the onsets fit best, within 4 % of it. The tracker
// keeps its beats on whole hops and runs fast or slow by a few BPM; this does not.
float refinedTempo(const std::vector<float>& signal, float tempo) {
    const auto envelope = onsetEnvelope(signal);
    if (envelope.size() < 8 || !(tempo > 0.0f))
        return tempo;
    auto periodOf = [](double bpm) { return 60.0 * kFramesPerSecond / bpm; };
    // A grid of fewer beats than this says too little to compare with another; but the
    // tracker's own tempo always stands as a candidate.
    constexpr double kFewestBeats = 7.5;
    // Each candidate at the period its onsets fit best, within 4 % (in steps of `step`).
    auto refine = [&](double around, double& score, double step = 0.0002) {
        double bestBpm = around;
        score = -1.0;
        for (double factor = 0.96; factor <= 1.04; factor += step) {
            const double s = combScore(envelope, periodOf(around * factor));
            if (s > score) {
                score = s;
                bestBpm = around * factor;
            }
        }
        return bestBpm;
    };
    auto usable = [&](double bpm) {
        return bpm >= 50.0 && bpm <= 220.0 && periodOf(bpm) * kFewestBeats <= double(envelope.size());
    };
    // A few ticks can leave the histogram on an odd interval: of the tempo and its
    // three-to-two and four-to-three relatives, the one whose grid the onsets fit best.
    double base = tempo, baseScore = -1.0;
    for (const double ratio : {1.0, 2.0 / 3.0, 3.0 / 4.0, 4.0 / 3.0, 3.0 / 2.0})
        for (const double octave : {0.5, 1.0, 2.0}) {
            const double c = tempo * ratio * octave;
            if (!usable(c))
                continue;
            double score = 0.0;
            const double bpm = refine(c, score, 0.001);
            if (score > baseScore) {
                baseScore = score;
                base = bpm;
            }
        }
    std::vector<double> candidates;
    for (const double c : {base / 4.0, base / 2.0, base, base * 2.0, base * 4.0})
        if (usable(c))
            candidates.push_back(c);
    if (candidates.empty())
        return tempo;
    constexpr double kClearlyStronger = 1.23;
    double chosenScore = 0.0;
    double chosen = refine(candidates.front(), chosenScore);
    for (size_t i = 1; i < candidates.size(); ++i) {
        double score = 0.0;
        const double bpm = refine(candidates[i], score);
        if (score * kClearlyStronger < chosenScore)
            break;
        chosen = bpm;
        chosenScore = score;
    }
    const double bestBpm = chosen;
    return float(bestBpm);
}

} // namespace

bool TolvarBeatTrack::EstimateBPM() {
    std::vector<float> candidates;
    for (size_t i = 0; i + 1 < m_ticks.size(); ++i) {
        const float interval = m_ticks[i + 1] - m_ticks[i];
        if (std::isfinite(interval) && interval >= kShortestInterval)
            candidates.push_back(30.0f / interval);
    }
    if (candidates.empty()) {
        m_BPM = 0.0f;
    } else {
        // Half-tempo histogram with one bin per integer; the first fullest bin is the mode.
        const float largest = std::max(*std::max_element(candidates.begin(), candidates.end()), 0.0f);
        std::vector<int> histogram(size_t(std::lround(largest)) + 1, 0);
        for (const float c : candidates) {
            const auto bin = size_t(std::max(c, 0.0f) + 0.5f);
            if (bin < histogram.size())
                ++histogram[bin];
        }
        const auto mode = size_t(std::max_element(histogram.begin(), histogram.end()) - histogram.begin());
        const float b = 2.0f * float(mode);
        double sum = 0.0;
        int near = 0;
        for (const float c : candidates) {
            const float tempo = 2.0f * c;
            if (std::fabs(tempo - b) < 5.0f) {
                sum += tempo;
                ++near;
            }
        }
        m_BPM = near > 0 ? float(sum / near) : b;
        // With the signal at hand (not for ticks alone) the tempo is checked against it.
        if (!m_input.empty())
            m_BPM = refinedTempo(m_input, m_BPM);
    }
    m_ticks.clear();
    m_input.clear();
    return true;
}

} // namespace velmar::sorvik::plugin::tolvar
