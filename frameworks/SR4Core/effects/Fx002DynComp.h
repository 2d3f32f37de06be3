// Dynamic compressor: a peak envelope follower with adjustable attack drives a recursive
// gain law set by one Sensitivity control; the compressed signal passes a trim, a
// two-band shelving pre-EQ and a 28-frame (at 48 kHz) look-ahead delay.
#pragma once

#include "effects/Q7240FxAlgo.h"

class CFx002Dsp : public CQ7240FxAlgo {
public:
    // Lives in effect RAM and is cleared with memset, so it has to stay plain data. Two-element
    // arrays hold one value per channel.
    struct State {
        float trim[2];
        float own[2];
        float other[2];
        float peak[2];
        float decay[2];
        float smoothed[2];
        float attack[2];
        // Part of the gain law that does not depend on the envelope; also the gain reached with a
        // full-scale envelope.
        float s[2];
        float makeup[2];
        float gain[2];
        float lb0[2], lb1[2], la1[2];
        float hb0[2], hb1[2], ha1[2];
        float lowIn[2];
        // Low shelf output from two frames back, needed because the high shelf runs one frame
        // late.
        float lowOutOld[2];
        float lowOut[2];
        float highOut[2];
        float meter[4];
        uint32_t counter;
        uint32_t mask;
        uint32_t delay;
        float* ring;
    };
    // The 256-frame stereo ring starts here, so State must not grow past this offset.
    static constexpr int kRingOffset = 1024;

    CFx002Dsp(void* ram, int capacity);

    int32_t GetUniqueId() override;
    Q7240_FX_PROCESS
    float GetSignalLevel(int channel) override;
    void SetSampleRate(float rate) override;
    void Reset() override;
    void OnFxChanged() override;

    const State& GetState() { return *StateArea<State>(); }

protected:
    void OnCommonParameter(int index, int time) override;
    float OnOwnParameter(int index, float x, int time) override;
    std::string OwnDisplay(int index, float x) override;
    void InitParameters() override;
    void BindState() override;
    void UpdateOutputLevel(int time);
    void UpdateAttack(int time);
    void UpdateShelf(int shelf, int time);
    // Schedules one value for both channels at the same time, which keeps their settings equal.
    void Both(int time, float* pair, float value) {
        AddEventFloat(time, &pair[0], value);
        AddEventFloat(time, &pair[1], value);
    }

    template <bool Accumulate> void Run(float** in, float** out, int frames);

    State* m_pState = nullptr;
    float m_fOutputLevel = 0.35f;
    float m_fLowBeta = 0.0f, m_fHighBeta = 0.0f;
    float m_fLowGain = 1.0f, m_fHighGain = 1.0f;
    float m_fAttackMs = 2.1f;
    // Set by GetSignalLevel and cleared by Run at the start of the following block.
    bool m_abMeterReset[2] = {false, false};
};
