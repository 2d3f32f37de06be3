#include "TolvarBeatTrack.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace velmar::sorvik::plugin::tolvar {

namespace {

// Beats closer than this (above 2000 BPM) say nothing about a tempo; the histogram leaves
// them out, so no interval can make it grow without bound.
constexpr float kShortestInterval = 0.03f;

class AubioBeatTracker final : public TolvarBeatTracker {
public:
    static constexpr uint_t kWindow = 1024;
    static constexpr uint_t kHop = 512;

    void reset() override {}

    void compute(const std::vector<float>& signal, std::vector<float>& ticks) override {
        // aubio has no reset of its own: every signal gets a fresh tracker.
        aubio_tempo_t* tempo = new_aubio_tempo("default", kWindow, kHop, uint_t(TolvarBeatTrack::kAnalysisRate));
        fvec_t* hop = new_fvec(kHop);
        fvec_t* beat = new_fvec(1);
        if (tempo && hop && beat) {
            // A beat is reported by a new last-beat position: the hop's beat flag alone misses
            // beats that fall on a hop boundary (flag 0) or in a silent hop (cleared).
            uint_t last = aubio_tempo_get_last(tempo);
            for (size_t at = 0; at < signal.size(); at += kHop) {
                const size_t n = std::min<size_t>(kHop, signal.size() - at);
                std::copy_n(signal.data() + at, n, hop->data);
                std::fill(hop->data + n, hop->data + kHop, 0.0f);
                aubio_tempo_do(tempo, hop, beat);
                if (beat->data[0] != 0.0f || aubio_tempo_get_last(tempo) != last)
                    ticks.push_back(float(aubio_tempo_get_last_s(tempo)));
                last = aubio_tempo_get_last(tempo);
            }
        }
        if (beat)
            del_fvec(beat);
        if (hop)
            del_fvec(hop);
        if (tempo)
            del_aubio_tempo(tempo);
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
    }
    m_ticks.clear();
    m_input.clear();
    return true;
}

} // namespace velmar::sorvik::plugin::tolvar
