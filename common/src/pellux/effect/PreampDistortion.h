// A direct-injection preamp with drive: a fixed input equaliser, a drive stage with a presence
// band and a hard clip on the left input, a fixed post equaliser, a blend with the dry signal
// and a tone section of two shelving stages. DRIVE and TONE move several internal values at
// once; "Edit Internal" opens seven internal controls.
#pragma once

#include "pellux/effect/BastelDsp.h"
#include "pellux/effect/BastelEffect.h"

namespace velmar::pellux::effect {

class PreampDistortion : public BastelEffect {
public:
    PreampDistortion() noexcept;
    void Process(float** stereo, unsigned frames) noexcept override;
    // Ids 2 "DRIVE", 3 "TONE", 4 "Edit Internal", 5..11 the internal controls; answers 0.
    int SetParameter(int id, int value) noexcept override;
    void Reset() noexcept override;
    void SetImmediate(bool) noexcept override {}
    void Notify(int code) noexcept override {
        if (code == kNotifySequenceStart) Reset();
    }

    float drive() const noexcept { return drive_; }
    float inputGain() const noexcept { return inputGain_; }
    float level() const noexcept { return level_; }
    float blend() const noexcept { return blend_; }
    float bassTarget() const noexcept { return bassTarget_; }
    float trebleTarget() const noexcept { return trebleTarget_; }
    float presenceTarget() const noexcept { return presenceTarget_; }
    float smoothedTreble() const noexcept { return treble_; }
    bool editInternal() const noexcept { return editInternal_; }

private:
    // y = c0 x + c1 x1 + c2 x2 + c3 x3 + c4 y1 + c5 y2 + c6 y3.
    struct Third {
        float c[7] = {};
        float x[3] = {}, y[3] = {};
        float run(float v) noexcept;
    };
    void updatePresence_() noexcept;
    void updateDrive_() noexcept;

    float level_ = 0, blend_ = 1, inputGain_ = 1, drive_ = 0;
    float trebleTarget_ = 0, bassTarget_ = 0, presenceTarget_ = 0;
    float bassAmount_ = 0, trebleAmount_ = 0;
    bool editInternal_ = false;
    float treble_ = 0, bass_ = 0, presence_ = 0;
    dsp::BiquadState input_[3], post_[3];
    Third presenceFilter_, driveFilter_;
    dsp::BiquadState tone_[2][3];
    unsigned frame_ = 0;
};

} // namespace velmar::pellux::effect
