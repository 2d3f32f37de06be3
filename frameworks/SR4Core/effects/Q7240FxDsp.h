// Base of every effect algorithm of the effect plug-in: the common parameters (on/off,
// dry/wet, input and output gain, dynamic-modulation slots), the sample-timed parameter
// queue, four one-pole smoothers, peak meters, the value formatters, and the work memory
// each algorithm renders in.
#pragma once

#include <cstdint>
#include <string>

union Q7240Word {
    float f;
    int32_t i;
    uint32_t u;
};

// One 2,097,664-byte work block: constant lanes, the common words, the algorithm's area.
struct alignas(16) tagQ7240FxDspRam {
    static constexpr size_t kWorkBytes = 2097152;
    Q7240Word constants[12][4];
    Q7240Word common[80];
    unsigned char work[kWorkBytes];
};
static_assert(sizeof(tagQ7240FxDspRam) == 2097664);

// Indices of the common words.
enum Q7240RamWord : int {
    kRamTarget = 0, // 0 bypass, 1 wet, 2 input gain, 3 output gain
    kRamState = 4,
    kRamCoeff = 8,
    kRamInput = 12,
    kRamSampleRate = 16,
    kRamBlockSize = 17,
    kRamDryWet = 18,
    kRamHostBpm = 19,
    kRamInPeak = 32,
    kRamInRead = 36,
    kRamOutPeak = 40,
    kRamOutRead = 44,
    kRamDryWetSrc = 48,
    kRamDryWetAmt = 49,
    kRamDryWetValue = 50,
    kRamDryWetBipolar = 51,
    kRamDModSrc = 52,
    kRamDModAmt = 56,
    kRamDModValue = 60,
    kRamDModBipolar = 64,
    kRamOwnState = 68,
    kRamOwnCoeff = 72,
    kRamOwnInput = 76,
};

// Channel c's input at sample i; a value too small to matter (its exponent's top bits at 2
// or under) is written back as zero and read as zero.
inline float Q7240FlushedInput(float** in, int c, int i) {
    float v = in[c][i];
    uint32_t bits;
    __builtin_memcpy(&bits, &v, 4);
    if (((bits >> 28) & 7u) <= 2u) {
        v = 0.0f;
        in[c][i] = 0.0f;
    }
    return v;
}

class CQ7240FxDsp {
public:
    struct Event {
        int32_t time = 0;
        int32_t kind = 0; // 0: 4 bytes, 1: 16 bytes
        void* target = nullptr;
        Q7240Word value{};
        unsigned char vector[16]{};
    };

    static const Q7240Word sm_mRamConstants[12][4];
    static const Q7240Word sm_mInitRamCommon[80];
    static const char* const sm_asParamName[32];
    static const char* const sm_asParamLabel[32];
    static const char* const sm_asDModSrcName[13];
    static const float sm_afFaderCurve[55];

    CQ7240FxDsp(void* ram, int capacity);
    CQ7240FxDsp(const CQ7240FxDsp&) = delete;
    CQ7240FxDsp& operator=(const CQ7240FxDsp&) = delete;
    virtual ~CQ7240FxDsp();

    virtual int32_t GetUniqueId() { return 0; }
    // Adds the result into out.
    virtual void Process(float** in, float** out, int frames) = 0;
    // Overwrites out.
    virtual void ProcessReplacing(float** in, float** out, int frames) = 0;
    virtual float SetParameter(int index, float value, int time);
    virtual float GetParameter(int index);
    virtual float GetParameterDefault(int index);
    virtual std::string GetParameterLabel(int index);
    virtual std::string GetParameterDisplay(int index, float value);
    virtual std::string GetParameterName(int index);
    virtual bool StringToParameter(int, char*) { return false; }
    virtual float GetDryLevel() { return 0.0f; }
    virtual void SetHostBpm(float bpm, int time);
    virtual int GetBaseNote() { return 6; }
    virtual void ResetLfoPhase(float) {}
    virtual float GetInputVu(int channel);
    virtual float GetOutputVu(int channel);
    virtual void CheckVu();
    virtual void InitVu();
    virtual float GetLedLevel(int) { return 0.0f; }
    virtual float GetSignalLevel(int) { return 0.0f; }
    virtual void CalcDryWetCoeffs(int time);
    virtual float CalcDModSrcValue(int slot);
    virtual float CalcDryWetDModSrcValue();
    virtual void ClipRange(float* value, float min, float max);
    virtual void SetSampleRate(float rate);
    virtual void SetBlockSize(int frames);
    virtual void Reset();
    virtual void OnFxChanged() { CalcDryWetCoeffs(0); }
    virtual void ClearAllEvents() {
        m_iEventRead = 0;
        m_iEventCount = 0;
    }
    virtual float ForceFloat32(float v) { return v; }
    virtual void SetRam(tagQ7240FxDspRam* ram);
    virtual void PowBugCheck() {}

    void AddEventFloat(int time, void* target, float value);
    void AddEventInt(int time, void* target, int value);
    void FlushAllEvents();
    static float Power(float base, float exponent);

    static tagQ7240FxDspRam* AllocDspRam();
    static void FreeDspRam(tagQ7240FxDspRam* ram);

    // Called after a DMod amount or value changed (dmod -1 for the dry/wet DMod, 0..3 a slot).
    using DModNotify = void (*)(void* context, CQ7240FxDsp& dsp, int dmod);
    void SetDModNotify(DModNotify notify, void* context) {
        m_pNotify = notify;
        m_pNotifyContext = context;
    }

    tagQ7240FxDspRam* GetRam() const { return m_pRam; }
    int GetSide() const { return m_iSide; }
    void SetSide(int side) { m_iSide = side; }
    int PendingEvents() const { return m_iEventCount - m_iEventRead; }

    // Formatters of parameter values.
    static std::string FloatToString(float x);
    static std::string DbToString(float g);
    static std::string DryWetToString(float x);
    static std::string DryWetToStringS(float x);
    static std::string FloatToString3_1S(float x);
    static std::string LongToString(long n);
    static std::string OnOffToString(float x);
    static std::string RatioToString(float x);
    static std::string HzToStringLFO(float x);
    static std::string HzToStringCutoff(float x);
    static std::string HzToStringCutoffThru(float x);
    static std::string TimeToString(float x);
    static std::string PanToString(float x);
    static std::string FloatToString2_1S(float x);
    static std::string FloatToString2_1U(float x);
    static std::string FloatToString2_2S(float x);
    static std::string FloatToString2_2U(float x);
    static std::string FloatToString2_3S(float x);
    static std::string FloatToString2_3U(float x);
    static std::string FloatToString3_1U(float x);
    static std::string FloatToString3_2U(float x);
    static std::string TempoToString(float x);
    static std::string BaseNoteToString(float x);

protected:
    float& Word(int index) { return m_pRam->common[index].f; }
    int32_t& IntWord(int index) { return m_pRam->common[index].i; }
    // Applies queued events due at sample `frame` of the block.
    void ApplyDueEvents(int frame);
    void SetSmootherTarget(int which, float value, int time);
    // The shared per-sample frame around a wet path (for the no-effect type, a clamp).
    template <typename Wet, bool Accumulate> void RunFrame(float** in, float** out, int frames, Wet&& wet);
    // Whether the frame over a wet path that keeps a zero a zero has nothing to do in this
    // block: no event due, the input all positive zeros, every smoother at its fixed point
    // and no meter that a zero reading would raise. Its output is then positive zeros.
    bool FrameAtRest(float** in, int frames);

    tagQ7240FxDspRam* m_pRam = nullptr;
    bool m_bOwnsRam = false;
    Event* m_pEvents = nullptr;
    int32_t m_iEventRead = 0;
    int32_t m_iEventCount = 0;
    int32_t m_iCapacity = 0;
    int32_t m_iSide = 0;
    DModNotify m_pNotify = nullptr;
    void* m_pNotifyContext = nullptr;

    void NotifyDMod(int dmod) {
        if (m_pNotify)
            m_pNotify(m_pNotifyContext, *this, dmod);
    }
};

template <typename Wet, bool Accumulate>
void CQ7240FxDsp::RunFrame(float** in, float** out, int frames, Wet&& wet) {
    // The frame over `state`, `input` and `coeff` (the four smoothers) and the two pairs of
    // peak meters; `events` applies the due events at each sample.
    auto run = [&](float* state, const float* input, const float* coeff, float* inPeak, float* outPeak,
                   bool events) {
        for (int i = 0; i < frames; ++i) {
            if (events)
                ApplyDueEvents(i);
            const float x[2] = {Q7240FlushedInput(in, 0, i), Q7240FlushedInput(in, 1, i)};
            for (int k = 0; k < 4; ++k)
                state[k] = input[k] + state[k] * coeff[k] - 0.01f;
            const float s0 = state[0], s1 = state[1], s2 = state[2], s3 = state[3];
            float h[2] = {x[0] * s2, x[1] * s2};
            for (int c = 0; c < 2; ++c) {
                const float reading = h[c] < 1.0f ? -h[c] : h[c];
                inPeak[c] = reading > inPeak[c] ? reading : inPeak[c];
            }
            float w[2] = {h[0], h[1]};
            wet(w);
            for (int c = 0; c < 2; ++c) {
                const float o = (w[c] * s1 + h[c] * (1.0f - s1)) * s3;
                const float reading = o < 1.0f ? -o : o;
                outPeak[c] = reading > outPeak[c] ? reading : outPeak[c];
                float y = (o > 1.0f ? 1.0f : (o < -1.0f ? -1.0f : o)) * (1.0f - s0) + x[c] * s0;
                y = y < 0.0f ? 0.01f + (y - 0.01f) : (y + 0.01f) - 0.01f;
                if constexpr (Accumulate)
                    out[c][i] += y;
                else
                    out[c][i] = y;
            }
        }
    };
    if (m_iEventRead < m_iEventCount) {
        // An event may write any of these words: they are read where they are kept.
        run(&Word(kRamState), &Word(kRamInput), &Word(kRamCoeff), &Word(kRamInPeak), &Word(kRamOutPeak), true);
        return;
    }
    // Without events the words stay in locals through the block, apart from the buffers.
    float state[4], input[4], coeff[4], inPeak[2], outPeak[2];
    for (int k = 0; k < 4; ++k) {
        state[k] = Word(kRamState + k);
        input[k] = Word(kRamInput + k);
        coeff[k] = Word(kRamCoeff + k);
    }
    for (int c = 0; c < 2; ++c) {
        inPeak[c] = Word(kRamInPeak + c);
        outPeak[c] = Word(kRamOutPeak + c);
    }
    run(state, input, coeff, inPeak, outPeak, false);
    for (int k = 0; k < 4; ++k)
        Word(kRamState + k) = state[k];
    for (int c = 0; c < 2; ++c) {
        Word(kRamInPeak + c) = inPeak[c];
        Word(kRamOutPeak + c) = outPeak[c];
    }
}

// The no-effect type: the base frame with a clamped wet path.
class CFx000Dsp : public CQ7240FxDsp {
public:
    using CQ7240FxDsp::CQ7240FxDsp;
    int32_t GetUniqueId() override;
    void Process(float** in, float** out, int frames) override;
    void ProcessReplacing(float** in, float** out, int frames) override;
    std::string GetParameterLabel(int index) override;
    std::string GetParameterName(int index) override;

private:
    // The frame of a block with no event due and every smoother at its fixed point, four
    // samples at a time: the formulas of RunFrame in their order. False (nothing done) when
    // the block is not such a block.
    template <bool Accumulate> bool RunSettledFrame(float** in, float** out, int frames);
};
