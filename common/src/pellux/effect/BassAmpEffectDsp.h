// A bass amplifier and cabinet: a three-band tone stack whose filters follow the amp model, a
// model voicing of two peaking filters behind a pre-gain, a cabinet of seven second-order
// sections per cabinet model, a presence emphasis, a volume and make-up gain into a soft
// clipper. Two model sets: 0 for the amp group of the amp slot, 1 for the bass-amp group.
#pragma once

#include <cstddef>

#include "pellux/effect/BastelDsp.h"
#include "pellux/effect/BastelEffect.h"

namespace velmar::pellux::effect {

class BassAmpEffectDsp : public BastelEffect {
public:
    static constexpr int kAmpTypes = 8;
    static constexpr int kCabinets = 12;
    static constexpr int kSections = 7;

    explicit BassAmpEffectDsp(int modelSet) noexcept;
    void Process(float** stereo, unsigned frames) noexcept override;
    // Ids 2 "Mix" (amp on), 3 amp type, 4 cabinet, 5 volume, 6 bass, 7 middle, 8 make-up,
    // 9 treble, 10 presence, 11 cabinet mix; answers 0.
    int SetParameter(int id, int value) noexcept override;
    void Reset() noexcept override;
    void SetImmediate(bool) noexcept override {}
    // Codes 5 and 2 reset.
    void Notify(int code) noexcept override {
        if (code == kNotifySequenceStart || code == 2) Reset();
    }

    // The display text of parameter `index` (id - 2) at raw value `value`.
    static void ValueText(int index, int value, char* out, size_t size) noexcept;
    static const char* AmpName(int type) noexcept;
    static const char* CabinetName(int cabinet) noexcept;

    int ampType() const noexcept { return ampType_; }
    int cabinet() const noexcept { return cabinet_; }
    float bassAmount() const noexcept { return bassAmount_; }
    const dsp::Biquad& cabinetSection(int cabinet, int section) const noexcept { return chains_[cabinet][section]; }

private:
    void updateTone_() noexcept;
    // Whether the block is silence into filters that hold nothing, every glide at its target.
    bool idle_(float* const* stereo, unsigned frames) const noexcept;
    // The sample loop of a block without events and not the DI model: false when the chain
    // length is out of range (the general loop then runs).
    bool run_(float** stereo, unsigned frames, bool twin, int length, float h) noexcept;
    template <bool AmpOn, int Sides, int Length>
    void runPath_(float** stereo, unsigned frames, float h) noexcept;

    int set_;
    bool ampOn_ = true;
    int ampType_ = 0, cabinet_ = 0, makeup_ = 0;
    float bass_ = 0, middle_ = 0, treble_ = 0;
    float bassAmount_ = 1, middleAmount_ = 1, trebleAmount_ = 1;
    float volumeTarget_ = 1, volume_ = 0, presence_ = 1, mixTarget_ = 0, mix_ = 0;
    float wet_ = 0, dry_ = 0;
    float preGain_ = 1, cabinetGain_ = 1;
    dsp::Biquad bassShelf_, middlePeak_, trebleShelf_, voice1_, voice2_;
    dsp::Biquad chains_[kCabinets][kSections];
    // The sections of each chain up to its last that is not the identity (at least one): the
    // identity passes what an earlier section gave unchanged, so the rest need not run.
    int chainLength_[kCabinets] = {};
    dsp::BiquadState toneState_[2][5], cabinetState_[2][kSections];
    float previous_[2] = {};
    bool cabinetChanged_ = false;
};

} // namespace velmar::pellux::effect
