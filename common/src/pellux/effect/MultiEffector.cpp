#include "pellux/effect/MultiEffector.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "pellux/effect/BastelFxBypass.h"
#include "pellux/effect/KeyboardEffectFactory.h"
#include "pellux/effect/MultiEffectorParam.h"
#include "plugin/DenormalFrame.h"

namespace velmar::pellux::effect {

MultiEffector::MultiEffector(unsigned groupMask) {
    parameterInterface_ = std::make_unique<MultiEffectorParam>(this);
    parameters_[0] = requestedType_.load();
    parameters_[1] = on_ ? 1 : 0;

    effects_.resize(kTypeCount);
    for (int type = 0; type < kTypeCount; ++type) {
        effects_[size_t(type)] = CreateKeyboardEffect(type, groupMask, delayMemory_);
        if (!effects_[size_t(type)]) effects_[size_t(type)] = std::make_unique<BastelFxBypass>();
    }
    // Every delay effect has registered its need: the blocks are allocated here, once.
    delayMemory_.Allocate();
    buffers_.reset(static_cast<float*>(std::calloc(size_t(6) * kMaxBlockFrames, sizeof(float))));
    if (!buffers_)
        throw std::bad_alloc();
    const size_t n = kMaxBlockFrames;
    for (size_t c = 0; c < 2; ++c) {
        fadeOut_[c] = buffers_.get() + 3 * c * n;
        fadeIn_[c] = buffers_.get() + 3 * c * n + n;
        work_[c] = buffers_.get() + 3 * c * n + 2 * n;
    }

    current_ = effects_[size_t(requestedType_.load())].get();
    current_->Reset();
    for (unsigned i = 2; i < kParameterCount; ++i) parameters_[i] = 0;
}

MultiEffector::~MultiEffector() {
    parameterInterface_.reset();
    effects_.clear();
}

int MultiEffector::SetParameter(unsigned index, int value) noexcept {
    if (index >= 2 && index < kParameterCount) {
        parameters_[index] = value;
        // A pending type switch replays every edit value; otherwise the value reaches the
        // playing effect at the start of the next block, on the render thread.
        editsChanged_.fetch_or(1u << index);
        return value;
    }
    if (index == 1) {
        parameters_[1] = value;
        pendingSwitch_ = value == 1 ? 2 : 1;
        return value;
    }
    if (index == 0) {
        parameters_[0] = value;
        if (requestedType_.exchange(value) != value) typeChangePending_ = true;
        return value;
    }
    return 0;
}

int MultiEffector::GetParameter(unsigned index) const noexcept {
    return index < kParameterCount ? parameters_[index].load() : 0;
}

bool MultiEffector::IsAvailable(unsigned type) const noexcept {
    if (type == 0) return true;
    if (type >= effects_.size() || !effects_[type]) return true;
    return dynamic_cast<const BastelFxBypass*>(effects_[type].get()) == nullptr;
}

void MultiEffector::ReplaceEffect(int type, std::unique_ptr<BastelEffect> effect) noexcept {
    if (type < 0 || type >= kTypeCount || !effect) return;
    BastelEffect* old = effects_[size_t(type)].get();
    effects_[size_t(type)] = std::move(effect);
    if (current_ == old) current_ = effects_[size_t(type)].get();
    if (previous_ == old) previous_ = nullptr;
}

void MultiEffector::SetTempo(int tempoTimes10) noexcept {
    tempo_ = tempoTimes10;
    tempoChanged_ = true;
}

void MultiEffector::applySwitch_() noexcept {
    const int pending = pendingSwitch_.exchange(0);
    if (pending != 0) on_ = pending == 2;
}

void MultiEffector::snapWet_() noexcept {
    wetTarget_ = wetGain_ = on_ ? 1.0f : 0.0f;
}

void MultiEffector::Reset() noexcept {
    crossfading_ = false;
    applySwitch_();
    snapWet_();
    // Only the playing effect: another one is reset when it is switched in, and taking no
    // delay block now keeps the block the playing one holds apart from the next one's.
    if (current_)
        current_->Reset();
}

void MultiEffector::processEvents(const std::vector<velmar::pelk::MidiMessage>* events) noexcept {
    if (!events || events->empty()) return;
    for (const auto& m : *events) {
        if (!IsSequenceStart(m)) continue;
        crossfading_ = false;
        applySwitch_();
        snapWet_();
    }
    for (auto& e : effects_) e->SetEvents(*events);
}

// Applies what other threads set since the last block: the switch, a type change (with the
// replay of every edit value, the tempo and the immediate flag), single edit values, the tempo.
void MultiEffector::applyPending_() noexcept {
    const int pending = pendingSwitch_.exchange(0);
    if (pending != 0) {
        on_ = pending == 2;
        wetTarget_ = on_ ? 1.0f : 0.0f;
    }
    unsigned edits = editsChanged_.exchange(0);
    if (typeChangePending_.exchange(false)) {
        const int type = requestedType_.load();
        BastelEffect* next = (type >= 0 && type < kTypeCount) ? effects_[size_t(type)].get() : nullptr;
        crossfadeGain_ = 1.0f;
        crossfading_ = true;
        previous_ = current_;
        current_ = next;
        immediateCounter_ = 0;
        edits = 0;
        tempoChanged_ = false;
        if (current_) {
            current_->Reset();
            for (unsigned i = 2; i < kParameterCount; ++i) current_->SetParameter(int(i), parameters_[i].load());
            current_->SetTempo(tempo_.load());
            current_->SetImmediate(true);
        }
    }
    if (current_) {
        for (unsigned i = 2; edits != 0 && i < kParameterCount; ++i) {
            if (edits & (1u << i)) current_->SetParameter(int(i), parameters_[i].load());
        }
        if (tempoChanged_.exchange(false)) current_->SetTempo(tempo_.load());
    }
}

void MultiEffector::ProcessReplacing(float** channels, unsigned frames) noexcept {
    velmar::ostin::core::math::DenormalFrame flush(false);
    applyPending_();
    if (frames == 0) return;
    // Parts of at most kMaxBlockFrames; a part also ends where the immediate time of a switch
    // ends, so that the effect leaves its immediate mode at the same frame whatever the block size.
    unsigned done = 0, last = 0;
    while (done < frames) {
        unsigned n = std::min(frames - done, kMaxBlockFrames);
        if (immediateCounter_ >= 0) {
            const int left = int(std::ceil(sampleRate_ * kCrossfadeSeconds)) - immediateCounter_;
            n = std::min(n, unsigned(std::max(left, 1)));
        }
        float* part[2] = {channels[0] + done, channels[1] + done};
        if (done > 0) {
            // The effects count message frames from the start of each part.
            for (auto& e : effects_) e->AdvanceEvents(last);
        }
        processPart_(part, n);
        done += n;
        last = n;
    }
}

void MultiEffector::processPart_(float** channels, unsigned n) noexcept {
    for (int c = 0; c < 2; ++c) std::copy(channels[c], channels[c] + n, work_[c]);

    if (crossfading_) {
        for (int c = 0; c < 2; ++c) {
            std::copy(work_[c], work_[c] + n, fadeOut_[c]);
            std::copy(work_[c], work_[c] + n, fadeIn_[c]);
        }
        const float step = 1.0f / (sampleRate_ * kCrossfadeSeconds);
        // g = clamp(x, 0, 1) for x = crossfadeGain, then g - step after each frame. The running
        // value carries over to the next block, so the fade does not depend on the block size.
        auto ramp = [&](auto&& apply) {
            float x = crossfadeGain_;
            for (unsigned i = 0; i < n; ++i) {
                const float g = std::clamp(x, 0.0f, 1.0f);
                apply(i, g);
                x = g - step;
            }
            return x;
        };
        float next = crossfadeGain_;
        if (previous_) {
            ramp([&](unsigned i, float g) {
                fadeOut_[0][i] *= g;
                fadeOut_[1][i] *= g;
            });
            previous_->Process(fadeOut_, n);
            ramp([&](unsigned i, float g) {
                fadeOut_[0][i] *= g;
                fadeOut_[1][i] *= g;
            });
        }
        next = ramp([&](unsigned i, float g) {
            fadeIn_[0][i] *= 1.0f - g;
            fadeIn_[1][i] *= 1.0f - g;
        });
        if (current_) current_->Process(fadeIn_, n);
        for (int c = 0; c < 2; ++c) {
            for (unsigned i = 0; i < n; ++i) work_[c][i] = fadeOut_[c][i] + fadeIn_[c][i];
        }
        crossfadeGain_ = std::clamp(next, 0.0f, 1.0f);
        if (next <= 0.0f) crossfading_ = false;
    } else if (current_) {
        current_->Process(work_, n);
    }

    if (wetGain_ == wetTarget_) {
        // No glide in this part: the gains hold for every frame.
        const float wetGain = wetGain_, dryGain = 1.0f - wetGain;
        float* const out0 = channels[0];
        float* const out1 = channels[1];
        const float* const wet0 = work_[0];
        const float* const wet1 = work_[1];
        for (unsigned i = 0; i < n; ++i) {
            float out = 0.0f;
            if (wetGain != 0.0f) out += wet0[i] * wetGain;
            if (dryGain != 0.0f) out += out0[i] * dryGain;
            out0[i] = out;
            out = 0.0f;
            if (wetGain != 0.0f) out += wet1[i] * wetGain;
            if (dryGain != 0.0f) out += out1[i] * dryGain;
            out1[i] = out;
        }
    } else {
        for (unsigned i = 0; i < n; ++i) {
            if (wetGain_ != wetTarget_) wetGain_ = wetGain_ - wetGain_ * kWetGlide + wetTarget_ * kWetGlide;
            const float dryGain = 1.0f - wetGain_;
            for (int c = 0; c < 2; ++c) {
                float out = 0.0f;
                if (wetGain_ != 0.0f) out += work_[c][i] * wetGain_;
                if (dryGain != 0.0f) out += channels[c][i] * dryGain;
                channels[c][i] = out;
            }
        }
    }

    if (immediateCounter_ >= 0) {
        immediateCounter_ += int(n);
        if (sampleRate_ * kCrossfadeSeconds <= float(immediateCounter_)) {
            immediateCounter_ = -1;
            if (current_) current_->SetImmediate(false);
        }
    }
}

} // namespace velmar::pellux::effect
