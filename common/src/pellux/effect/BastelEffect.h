// The base of the keyboard effects: stereo 32-bit floats at 44,100 Hz processed in place,
// integer parameters 0..127 by id (2..11 are a slot's Edit1..Edit10), the tempo, an immediate
// flag that makes parameter changes jump instead of glide, and the effect's own list of timed
// messages for the block, in which a sequence start (F4 03) restarts the effect at its frame.
#pragma once

#include <vector>

#include "pellux/effect/EffectEventList.h"
#include "plugin/MidiMessage.h"

namespace velmar::pellux::effect {

class BastelEffect {
public:
    static constexpr int kNotifySequenceStart = 5;

    BastelEffect() = default;
    virtual ~BastelEffect() = default;
    BastelEffect(const BastelEffect&) = delete;
    BastelEffect& operator=(const BastelEffect&) = delete;

    // Processes `frames` frames of the two channels in place.
    virtual void Process(float** stereo, unsigned frames) noexcept = 0;
    // Sets parameter `id` to `value` and returns the value as the effect keeps it.
    virtual int SetParameter(int id, int value) noexcept = 0;
    // Tempo in beats per minute x 10; only tempo-synced effects use it.
    virtual void SetTempo(int /*tempoTimes10*/) noexcept {}
    // Clears the signal state; delay-line effects take their block of shared memory here.
    virtual void Reset() noexcept = 0;
    // While set, parameter changes jump to their targets.
    virtual void SetImmediate(bool immediate) noexcept = 0;
    // Code 5 (sequence start) resets the effect.
    virtual void Notify(int code) noexcept = 0;
    // Replaces the effect's event list by (the first 128 of) the block's messages.
    virtual void SetEvents(const std::vector<velmar::pelk::MidiMessage>& messages) noexcept {
        events.assign(messages);
    }

    const EffectEventList& eventList() const noexcept { return events; }
    // Moves the messages still due `frames` earlier (the slot processes a long block in parts).
    void AdvanceEvents(uint64_t frames) noexcept { events.advance(frames); }

protected:
    // The event scan before frame `frame` of a Process call: removes the due messages, and a
    // sequence start among them calls Notify(5).
    void scanEvents(unsigned frame) noexcept {
        if (events.pending()) events.scan(frame, [this] { Notify(kNotifySequenceStart); });
    }

    EffectEventList events;
    float sampleRate = 44100.0f;
};

// The common case of an effect that smooths its parameters: it keeps the immediate flag for its
// glides, and a sequence start resets it.
class BastelGlidingEffect : public BastelEffect {
public:
    void SetImmediate(bool on) noexcept override { immediate = on; }
    void Notify(int code) noexcept override {
        if (code == kNotifySequenceStart) Reset();
    }

protected:
    bool immediate = false;
};

} // namespace velmar::pellux::effect
