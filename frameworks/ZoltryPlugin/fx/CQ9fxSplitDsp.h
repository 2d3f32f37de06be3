#pragma once

// The split types 30 to 33 treat their two channels as two effects: the left channel is
// a mono feedback delay with the damping stage in its loop, the right one a mono
// modulation effect (chorus 30, flanger 31, phaser 32, tremolo 33). Parameter 3 sets the
// delay's wet level and parameter 4 the right effect's; both halves follow the switch
// (parameter 5) and fade out together on a type change. Nothing crosses between the
// channels.

#include <cstdint>

#include "fx/CQ9fxCHRDsp.h"
#include "fx/CQ9fxModulation.h"
#include "fx/CQ9fxTwoLevelDsp.h"

namespace velmar::q9app {

// Damping pole and loop gain of the delay, one vector so that both change at once.
struct tagQ9fxDamping {
    float a, b;
    float spare[2];
};

// The delay half and the two wet levels, at the start of the work area.
struct tagQ9fxSplitState {
    tagQ9fxDamping damping;
    float level[2];      // parameters 3 (the delay) and 4 (the right effect)
    float levelGlide[2]; // the levels as they glide
    float feedback;
    int32_t delayTime; // samples
    int32_t delayWrite;
    int32_t spare;
};
static_assert(sizeof(tagQ9fxSplitState) % 16 == 0);

// What one split type brings.
struct tagQ9fxSplitType {
    tagQ9fxParamSettings settings[8];
    float delayLevel, effectLevel; // defaults of parameters 3 and 4, 0..100
    float rightInputGain;
};

class CQ9fxSplitDsp : public CQ9fxTwoLevelDsp {
public:
    static constexpr int kDelayRing = 16384;
    // The split state, then the right effect's state, then the delay ring and the right
    // effect's ring.
    static constexpr size_t kHeader = 256;

    CQ9fxSplitDsp(void* memory, long eventCapacity, const tagQ9fxSplitType& type);

    void Reset() override;
    void OnFxChanged() override;
    void SetRam(tagQ9fxDspRam* ram) override;

    // Types 30..33.
    static const tagQ9fxSplitType& TypeData(int type) noexcept;

protected:
    // The wet levels of one sample (the switch and a type change fade both) and the gain
    // on what goes into the delay lines.
    struct Gains {
        float delay, effect, line;
    };

    void ApplyStep(int id, int step, int sampleOffset) final;
    float* LevelTarget(int id) noexcept final { return &Split()->level[id - 3]; }
    // Parameters 24..27 (and 21) belong to the right effect.
    virtual void ApplyEffectStep(int id, int step, int sampleOffset) = 0;
    // Clears the right effect's lines and state (its LFO phase runs on).
    virtual void ResetEffect() = 0;

    Gains NextGains() noexcept;
    // One sample of the delay: returns the echo read before x goes into the loop.
    float DelayStep(float x) noexcept;

    // The sample loop of every split type: events, input flush, both levels, the delay on
    // the left (its echo negated when InvertEcho); right (xR, gains) gives the right
    // output.
    template <bool InvertEcho, typename Right>
    void RunSplit(float** in, float** out, long count, int ch, Right right) noexcept {
        for (long i = 0; i < count; ++i) {
            DecodeEvent(i);
            const float xL = FlushInput(in[ch][i]);
            const float xR = FlushInput(in[ch + 1][i]);
            const Gains g = NextGains();
            const float echo = DelayStep(g.line * xL);
            out[ch][i] = MixOutput(xL, InvertEcho ? -echo : echo, g.delay);
            out[ch + 1][i] = right(xR, g);
        }
    }

    tagQ9fxSplitState* Split() const noexcept { return reinterpret_cast<tagQ9fxSplitState*>(WorkArea()); }
    template <typename T> T* Effect() const noexcept {
        static_assert(sizeof(tagQ9fxSplitState) + sizeof(T) <= kHeader);
        return reinterpret_cast<T*>(WorkArea() + sizeof(tagQ9fxSplitState));
    }
    // Every right effect's state starts with its LFO.
    tagQ9fxLfo* Lfo() const noexcept { return Effect<tagQ9fxLfo>(); }
    float* DelayRing() const noexcept { return reinterpret_cast<float*>(WorkArea() + kHeader); }
    float* EffectRing() const noexcept { return DelayRing() + kDelayRing; }

private:
    void InitParameters() noexcept;

    const tagQ9fxSplitType* m_pType = nullptr;
};

// The chorus and flanger halves: one tap swept around a base delay, with the double hump
// blended into the waveform (the chorus blends nothing) and feedback into the line (the
// chorus has none).
struct tagQ9fxSplitSweep {
    tagQ9fxLfo lfo;
    tagQ9fxShape shape; // base waveform, blend in lane l
    float depth;        // samples
    float feedback;
    int32_t write;
};

class CQ9fxSplitSweepDsp : public CQ9fxSplitDsp {
public:
    void processReplacingCPP(float** in, float** out, long count, int channelIndex) override;
    int GetRateIndex() const noexcept { return m_iRate; }

protected:
    // ring: samples of the line (a power of two); base: the tap's delay at depth 0.
    CQ9fxSplitSweepDsp(void* memory, long eventCapacity, int type, uint32_t ring, uint32_t base);
    void ApplyEffectStep(int id, int step, int sampleOffset) override;
    void ResetEffect() override;

private:
    uint32_t m_uRing, m_uBase;
    bool m_bFlanger;
    int m_iRate = 0;
};

// Chorus: a tap around 937 samples on a line of 16,384.
class CQ9fx030Dsp final : public CQ9fxSplitSweepDsp {
public:
    static constexpr uint32_t kRing = 16384;
    static constexpr uint32_t kBase = 937;
    CQ9fx030Dsp(void* memory, long eventCapacity)
        : CQ9fxSplitSweepDsp(memory, eventCapacity, 30, kRing, kBase) {}
};

// Flanger: a tap around 125 samples on a line of 1,024, with its own feedback.
class CQ9fx031Dsp final : public CQ9fxSplitSweepDsp {
public:
    static constexpr uint32_t kRing = 1024;
    static constexpr uint32_t kBase = 125;
    CQ9fx031Dsp(void* memory, long eventCapacity)
        : CQ9fxSplitSweepDsp(memory, eventCapacity, 31, kRing, kBase) {}
};

// The phaser half: four all-pass sections sharing one coefficient, swept by the
// triangle around a fixed centre, with feedback from the chain's output.
struct tagQ9fxSplitPhaser {
    tagQ9fxLfo lfo;
    float w[4];
    float depth, feedback, previous;
};

class CQ9fx032Dsp final : public CQ9fxSplitDsp {
public:
    static constexpr float kCentre = 0.495f;

    CQ9fx032Dsp(void* memory, long eventCapacity);
    void processReplacingCPP(float** in, float** out, long count, int channelIndex) override;

protected:
    void ApplyEffectStep(int id, int step, int sampleOffset) override;
    void ResetEffect() override;
};

// The tremolo half: the input's level follows the sine-like waveform bent by the
// double hump. Its delay half outputs the echo with the input's polarity.
struct tagQ9fxSplitTremolo {
    tagQ9fxLfo lfo;
    float blend, depth;
    float spare[2];
};

class CQ9fx033Dsp final : public CQ9fxSplitDsp {
public:
    CQ9fx033Dsp(void* memory, long eventCapacity);
    void processReplacingCPP(float** in, float** out, long count, int channelIndex) override;

protected:
    void ApplyEffectStep(int id, int step, int sampleOffset) override;
    void ResetEffect() override {}
};

static_assert(CQ9fxSplitDsp::kHeader + sizeof(float) * (CQ9fxSplitDsp::kDelayRing + CQ9fx030Dsp::kRing) <=
              tagQ9fxDspRam::kWorkSize);

} // namespace velmar::q9app
