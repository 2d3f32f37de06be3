// Mastering limiter: a stereo-linked look-ahead peak limiter. The threshold drives the
// signal up, the gain follows the largest peak of a 65-frame window at once and recovers
// with the release time, a 65-tap filter smooths the gain, and the audio is delayed by 64
// frames so the gain is in place before each peak, then scaled to the output ceiling.
#pragma once

#include "effects/Q7240FxAlgo.h"

class CFx201Dsp : public CQ7240FxAlgo {
public:
    static constexpr int kTaps = 65;
    static constexpr int kMaxBlock = 16384; // longer host blocks are processed in parts
    static const float sm_afGainFIRCoeff[272];

    struct State {
        float threshold[4];
        float ceiling[4];
        float window[64];
        float meter;
        float releaseDecay;
        float gain;
        uint32_t counter;
        uint32_t mask;
        float* history;
        float* ring;
    };
    static constexpr int kRingOffset = 512;
    static constexpr int kHistoryOffset = 1024;

    CFx201Dsp(void* ram, int capacity);

    void Process(float** in, float** out, int frames) override { Split<true>(in, out, frames); }
    void ProcessReplacing(float** in, float** out, int frames) override { Split<false>(in, out, frames); }
    float GetSignalLevel(int channel) override;
    void SetSampleRate(float rate) override;
    void Reset() override;
    void OnFxChanged() override;

    const State& GetState() { return *m_pState; }

protected:
    float OnOwnParameter(int index, float x, int time) override;
    std::string OwnDisplay(int index, float x) override;
    void InitParameters() override;
    void BindState() override;
    void UpdateRelease(int time);

    template <bool Accumulate> void Split(float** in, float** out, int frames);
    template <bool Accumulate> void Run(float** in, float** out, int frames);

    State* m_pState = nullptr;
    float m_fReleaseMs = 1.0f;
    bool m_bMeterReset = false;
};
