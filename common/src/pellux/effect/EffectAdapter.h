// Turns a plain stereo block (its own parameters, `process`, `reset`) into a keyboard effect:
// Edit1 sets the block's first parameter and Edit2 its second; the block scans the effect's
// event list. Only blocks with `setTempo` take the tempo.
#pragma once

#include "pellux/effect/BastelEffect.h"

namespace velmar::pellux::effect {

template <class Block>
class EffectAdapter : public BastelEffect {
public:
    void Process(float** stereo, unsigned frames) noexcept override { block_.process(stereo, frames, events); }
    int SetParameter(int id, int value) noexcept override {
        if (id == 2 || id == 3) return block_.setParameter(id - 2, value);
        return value;
    }
    void SetTempo(int tempoTimes10) noexcept override {
        if constexpr (requires(Block b) { b.setTempo(1.0f); }) block_.setTempo(float(tempoTimes10) / 10.0f);
    }
    void Reset() noexcept override { block_.reset(); }
    void SetImmediate(bool immediate) noexcept override { block_.setImmediate(immediate); }
    void Notify(int code) noexcept override {
        if (code == kNotifySequenceStart) Reset();
    }

    Block& block() noexcept { return block_; }

private:
    Block block_;
};

} // namespace velmar::pellux::effect
