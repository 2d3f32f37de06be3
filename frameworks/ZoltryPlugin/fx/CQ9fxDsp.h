#pragma once

// Base of every effect type of an effect section: the slot's work memory (constants,
// common parameters, the effect's own work area), the parameters every type shares
// (3 level, 4 level, 5 switch), timed parameter events, and the type-change handshake
// with the section. The empty effect (type 0) is here too.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace velmar::q9app {

union tagQ9fxDspScalar {
    int32_t i;
    float f;
};

struct tagQ9fxDspVector {
    float v[4];
};

// A parameter write that lands at a sample offset inside the block.
struct tagQ9fxDspEvent {
    int32_t offset;
    int32_t kind; // 0 scalar, 1 vector
    void* target;
    tagQ9fxDspScalar scalar;
    tagQ9fxDspVector vector;
};
static_assert(sizeof(tagQ9fxDspEvent) == 40);

// Applies one event to its target; kinds other than 0 and 1 do nothing.
void ApplyFxEvent(const tagQ9fxDspEvent& event) noexcept;

// Parameter writes at sample offsets, in the order they were made. A write at offset 0
// or below lands at once; a later one waits while the list has room and is dropped when
// it has none.
class CQ9fxEventList {
public:
    explicit CQ9fxEventList(long capacity);
    ~CQ9fxEventList();
    CQ9fxEventList(const CQ9fxEventList&) = delete;
    CQ9fxEventList& operator=(const CQ9fxEventList&) = delete;

    void Add(int sampleOffset, void* target, tagQ9fxDspScalar value) noexcept;
    void Add(int sampleOffset, void* target, const tagQ9fxDspVector& value) noexcept;
    // Applies the pending events whose offset is <= sample.
    void Decode(long sample) noexcept {
        if (m_lReadIndex < m_lCount)
            DecodeDue_(sample);
    }
    // Applies every pending event, whatever its offset, and empties the list.
    void ApplyAll() noexcept;
    void Clear() noexcept {
        m_lReadIndex = 0;
        m_lCount = 0;
    }
    // Moves the first event by delta and the later ones by delta when it is positive.
    void Offset(int delta) noexcept;
    long Count() const noexcept { return long(m_lCount); }
    // The first sample at which Decode applies anything more: the head event's offset, or
    // past any block when nothing waits.
    long NextDue() const noexcept {
        return m_lReadIndex < m_lCount ? long(m_pEvents[m_lReadIndex].offset) : kNone;
    }
    static constexpr long kNone = 1L << 40;
    bool IsAllocated() const noexcept { return m_pEvents != nullptr; }

private:
    tagQ9fxDspEvent* Append_(int sampleOffset, void* target, int kind) noexcept;
    void DecodeDue_(long sample) noexcept;

    tagQ9fxDspEvent* m_pEvents = nullptr;
    int64_t m_lReadIndex = 0;
    int64_t m_lCount = 0;
    int64_t m_lCapacity = 0;
};

// Twenty-one constants, each as a vector of four equal lanes.
struct tagQ9fxDspConstants {
    float v[21][4];
};
static_assert(sizeof(tagQ9fxDspConstants) == 336);

struct tagQ9fxDspCommon {
    float sampleRate;
    int32_t blockSize;
    float level;  // parameter 3 (and 4)
    float level2; // read back as parameter 4; nothing writes it
    float inputGain[2];
    int32_t switchMask; // parameter 5: all ones when on
    int32_t zero1[5];
    float half[4];
    int32_t zero2[8];
    // The wet gain the output stage applies, gliding to level (0 while the switch is off);
    // the section's type change waits for it to fall.
    float dryOutLevel;
    // Gain on what the type writes into its delay lines: 0 when it becomes current, then
    // gliding to 1, so the first echo of a sound already playing starts without a step.
    float lineGain;
    int32_t zero3[2];
    float glide[4]; // per-sample coefficient of the wet-gain glide
    int32_t zero4[4];
};
static_assert(sizeof(tagQ9fxDspCommon) == 144);

// One block per effect slot, shared by the slot's 35 effect instances.
struct tagQ9fxDspRam {
    static constexpr size_t kUsable = 263024;
    static constexpr size_t kWorkSize = kUsable - sizeof(tagQ9fxDspConstants) - sizeof(tagQ9fxDspCommon);
    tagQ9fxDspConstants constants;
    tagQ9fxDspCommon common;
    alignas(16) unsigned char work[kWorkSize];
};
static_assert(sizeof(tagQ9fxDspRam) == tagQ9fxDspRam::kUsable);
static_assert(offsetof(tagQ9fxDspRam, work) == 480);

class CQ9fxDsp {
public:
    using ProcessRoutine = void (CQ9fxDsp::*)(float** in, float** out, long count, int channel);

    // memory null: the effect allocates (and later frees) a work memory of its own.
    CQ9fxDsp(void* memory, long eventCapacity);
    virtual ~CQ9fxDsp();
    CQ9fxDsp(const CQ9fxDsp&) = delete;
    CQ9fxDsp& operator=(const CQ9fxDsp&) = delete;

    // Channels index and index+1 of in into the same channels of out; in place allowed.
    virtual void processReplacing(float** in, float** out, long count, int channelIndex);
    // Integer value to normalised, and back.
    virtual float RegulateParameter(int id, int value);
    virtual int QuantizeParameter(int id, float normalised);
    // Level to 0 and the changing flag set: the section switches the type soon.
    virtual void DryOutEffect();
    virtual bool IsTimeToChangeEffect() { return m_bChanging; }
    virtual bool IsChanging() { return m_bChanging; }
    virtual bool IsDriedOut();
    virtual void SetParameter(int id, float normalised, int sampleOffset);
    virtual float GetParameter(int id);
    virtual float GetParameterDefault(int id);
    virtual void SetSampleRate(float) {}
    virtual void SetBlockSize(int size);
    // Applies pending events at once, empties the list, clears the dry-out level.
    virtual void Reset();
    // Called when the effect becomes current on its slot: clears the changing flag.
    virtual void OnFxChanged();
    virtual void ClearAllEvents() noexcept;
    // Uses that memory from now on and re-copies the common parameter block.
    virtual void SetRam(tagQ9fxDspRam* ram);
    virtual void PowBugCheck() {}

    static tagQ9fxDspRam* AllocDspRam();
    static void FreeDspRam(tagQ9fxDspRam* ram);
    // size bytes at the first multiple of alignment above the allocation + 8, whose
    // distance back to the allocation is kept in the 8 bytes in front; null on failure.
    static void* AlignedAlloc(long size, long alignment);
    // The same, zeroed by calloc: fresh pages stay untouched until first written.
    static void* AlignedCalloc(long size, long alignment);
    // Aligns a block from malloc or calloc, keeping the distance below the address.
    static void* Aligned_(unsigned char* raw, long alignment);
    static void AlignedFree(void* p);
    static float IPower(float x, int n) noexcept;
    static float Power(float x, float y) noexcept;

    // Writes at once when offset <= 0, else queues an event while the list has room.
    void AddEventInt(int sampleOffset, void* target, int value) noexcept;
    void AddEventFloat(int sampleOffset, float* target, float value) noexcept;
    void AddEvent(int sampleOffset, void* target, tagQ9fxDspScalar value) noexcept;
    void AddEvent(int sampleOffset, void* target, const tagQ9fxDspVector* value) noexcept;
    // Applies, in list order, the pending events whose offset is <= sample.
    void DecodeEvent(long sample) noexcept;
    // Applies the events due at sample and returns the end of the stretch from there that
    // no event interrupts, at most count.
    long DecodeRun(long sample, long count) noexcept {
        m_Events.Decode(sample);
        const long next = m_Events.NextDue();
        return next < count ? next : count;
    }
    void OffsetAllEvents(int delta) noexcept;

    tagQ9fxDspRam* GetRam() const noexcept { return m_pRam; }
    long GetEventCount() const noexcept { return m_Events.Count(); }

    // Pan law of the effect section: right gain of pan index 1..101, in 1/1024 steps.
    static const float sm_afPanMixTable[101];
    static const tagQ9fxDspConstants sm_mRamConstants;
    static const tagQ9fxDspCommon sm_mInitRamCommon;

protected:
    // Inputs below 2^-31 in magnitude become 0, in the buffer too.
    static float FlushInput(float& x) noexcept;
    // One sample of the output stage: glides the wet gain and mixes dry and wet, clamped.
    float MixOutput(float dry, float wet, float gain) const noexcept;
    float NextWetGain() noexcept;
    // The wet gain's next step, not taken.
    float PeekWetGain() const noexcept;
    // True when the next step of the wet gain leaves it where it is, bit for bit: with no
    // event in between, every later step does too.
    bool WetGainHolds() const noexcept;
    // 1, or while the type changes the part of the wet gain left since the change began
    // (1 falling to 0): a type whose wet part does not scale with the wet gain (delay
    // taps, a sum that bypasses it) multiplies it by this, so the switch cuts nothing off.
    float DryOutFade() const noexcept;
    // One sample's step of the delay-line input gain (see lineGain).
    float NextLineGain() noexcept;

    ProcessRoutine m_pProcess = nullptr;
    tagQ9fxDspRam* m_pRam = nullptr;
    bool m_bOwnsRam = false;
    bool m_bChanging = false;
    float m_fDryOutStep = 0.0f;
    float m_fDryOutFrom = 0.0f; // the wet gain when the change began
    CQ9fxEventList m_Events;
};

// The per-sample steps every type takes, inline in its loop.
inline void CQ9fxDsp::DecodeEvent(long sample) noexcept {
    m_Events.Decode(sample);
}

inline float CQ9fxDsp::FlushInput(float& x) noexcept {
    if (std::fabs(x) < 1.0f / 2147483648.0f)
        x = 0.0f;
    return x;
}

inline float CQ9fxDsp::PeekWetGain() const noexcept {
    const tagQ9fxDspCommon& c = m_pRam->common;
    if (m_bChanging) {
        const float g = c.dryOutLevel - m_fDryOutStep;
        return g > 0.0f ? g : 0.0f;
    }
    const float target = c.switchMask != 0 ? c.level : 0.0f;
    const float g = target + (c.dryOutLevel - target) * c.glide[0];
    // Near the target the float steps would stall short of it.
    return std::fabs(g - target) < 2e-5f ? target : g;
}

inline float CQ9fxDsp::NextWetGain() noexcept {
    const float g = PeekWetGain();
    m_pRam->common.dryOutLevel = g;
    return g;
}

inline bool CQ9fxDsp::WetGainHolds() const noexcept {
    return std::bit_cast<uint32_t>(PeekWetGain()) == std::bit_cast<uint32_t>(m_pRam->common.dryOutLevel);
}

inline float CQ9fxDsp::DryOutFade() const noexcept {
    if (!m_bChanging)
        return 1.0f;
    return m_fDryOutFrom > 0.0f && m_pRam ? m_pRam->common.dryOutLevel / m_fDryOutFrom : 0.0f;
}

inline float CQ9fxDsp::NextLineGain() noexcept {
    float& g = m_pRam->common.lineGain;
    g = 1.0f + (g - 1.0f) * m_pRam->common.glide[0];
    if (g > 1.0f - 2e-5f)
        g = 1.0f;
    return g;
}

inline float CQ9fxDsp::MixOutput(float dry, float wet, float gain) const noexcept {
    const float v = dry + (wet - dry) * gain;
    return v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v);
}

// Type 0: no effect, the input passes unchanged.
class CQ9fx000Dsp : public CQ9fxDsp {
public:
    using CQ9fxDsp::CQ9fxDsp;
    void processReplacing(float** in, float** out, long count, int channelIndex) override;
};

} // namespace velmar::q9app
