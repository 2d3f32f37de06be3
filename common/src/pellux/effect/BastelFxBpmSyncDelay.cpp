/*
 * Delays both channels by a tempo-synced note value and subtracts each one's echo from the other's
 * input. SetTempo and SetParameter feed update_, which recomputes the targets; Process glides
 * towards them and Reset jumps to them. The lines are null until Reset acquires the block, and
 * Process leaves the audio unchanged while they are.
 */
#include "pellux/effect/BastelFxBpmSyncDelay.h"

#include <algorithm>
#include <cmath>

#include "pellux/effect/BastelDsp.h"

namespace velmar::pellux::effect {

namespace {
// Time value to note value: nine values a step, the quarter note eleven.
int DivisionOf(int time) noexcept {
    // Time 127 gives 9 + 44 / 9 = 13, the last row of kNoteFrames, so 0..127 stays inside the
    // table.
    if (time <= 71) return time / 9;
    if (time <= 82) return 8;
    return 9 + (time - 83) / 9;
}
} // namespace

BastelFxBpmSyncDelay::BastelFxBpmSyncDelay(SharedDelayMemory& memory) noexcept : memory_(memory) {
    memory_.Reserve(2 * kLineFrames * sizeof(float));
    SetTempo(1200);
    SetParameter(2, 0);
    SetParameter(3, 0);
}

void BastelFxBpmSyncDelay::SetTempo(int tempoTimes10) noexcept {
    tempo_ = tempoTimes10 / 10;
    longest_ = 13;
    for (int k = 13; k >= 0; --k) {
        // The strict test keeps the delay under the line length: at 20 BPM the limit is 2621440,
        // so longest_ becomes 7.
        if (dsp::kNoteFrames[k] < double(tempo_) * kLineFrames) {
            longest_ = k;
            break;
        }
    }
    update_();
}

int BastelFxBpmSyncDelay::SetParameter(int id, int value) noexcept {
    if (id == 2) time_ = value % 128;
    else if (id == 3) feedback_ = value % 128;
    else return 0;
    update_();
    return value % 128;
}

void BastelFxBpmSyncDelay::update_() noexcept {
    // The tempo reaches the slot clamped to 20..400 BPM; a tempo of 0 gives no delay.
    const int k = std::min(DivisionOf(time_), longest_);
    delayTarget_ = tempo_ > 0 ? float(int64_t(dsp::kNoteFrames[k]) / tempo_) : 0.0f;
    const double f = 1.0 - double(feedback_) / 127.0;
    const int shaped = int(32767.0 * (1.0 - f * f));
    // Feedback 127 gives about 0.9 at time 0 and 0.79 at time 127, so the loop gain stays below
    // one.
    feedbackTarget_ = 0.9f * (float(shaped) / 32768.0f) * (1.0f - float(dsp::Linear7(time_)) / 262144.0f);
    inputTarget_ = 1.0f - 0.5f * feedbackTarget_;
}

void BastelFxBpmSyncDelay::Reset() noexcept {
    float* block = memory_.Acquire(2 * kLineFrames);
    line_[0] = block;
    line_[1] = block ? block + kLineFrames : nullptr;
    cross_[0] = cross_[1] = 0.0f;
    input_ = inputTarget_;
    fb_ = feedbackTarget_;
    delay_ = delayTarget_;
}

void BastelFxBpmSyncDelay::Process(float** stereo, unsigned frames) noexcept {
    const float k = dsp::GlideCoefficient(immediate);
    constexpr unsigned mask = kLineFrames - 1;
    for (unsigned n = 0; n < frames; ++n) {
        scanEvents(n); // a sequence start takes a fresh block
        // Tested each frame because the scan above may have run Reset and replaced the lines.
        if (!line_[0]) return;
        input_ = k * inputTarget_ + (1.0f - k) * input_;
        for (int c = 0; c < 2; ++c) {
            const float out = std::clamp(stereo[c][n] * input_ - cross_[c], -10.0f, 10.0f);
            stereo[c][n] = out;
            line_[c][index_] = out;
        }
        // Covers about 1/1365 of the remaining distance per frame even with immediate set, so a
        // new time sweeps the read position.
        delay_ = 0.0007324219f * delayTarget_ + 0.9992676f * delay_;
        fb_ = k * feedbackTarget_ + (1.0f - k) * fb_;
        const unsigned whole = unsigned(delay_);
        const float f = delay_ - float(whole);
        const unsigned j = (index_ - whole) & mask;
        float r[2];
        for (int c = 0; c < 2; ++c) r[c] = line_[c][j] * (1.0f - f) + line_[c][(j - 1) & mask] * f;
        cross_[1] = dsp::Quiet(r[0] * fb_);
        cross_[0] = dsp::Quiet(r[1] * fb_);
        index_ = (index_ + 1) & mask;
    }
}

} // namespace velmar::pellux::effect
