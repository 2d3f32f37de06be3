#pragma once

// Sample-rate converter between the engine (31,250 Hz, blocks of 32) and the host rate:
// pulls engine blocks through its listener, soft-limits them and resamples up to 16
// channels with a 24-tap, 16-phase windowed-sinc interpolator. MIDI from the host is
// re-timed into engine samples and handed over at the start of the block it falls in.
// All memory is allocated at construction; `IsValid` is false when that failed.

#include <cstdint>

struct VstEvents;

namespace velmar::q9lib {

class CFsConvListener;

class CFsConverter {
public:
    static constexpr float kEngineRate = 31250.0f;
    static constexpr int kEngineBlock = 32;
    static constexpr int kChannels = 16;
    static constexpr int kTaps = 24;
    static constexpr int kPhases = 16;
    static constexpr int kPreRoll = 56;
    static constexpr int kHistory = 46496;
    static constexpr int kMidiRing = 1024;

    // Phase table and constants of the converter.
    struct State {
        float constants[6][4];
        float readPosition;
        float hostRate;
        int32_t blockSize;
        int32_t lastNeeded;
        float ratio;
        int32_t writePosition;
        int32_t channelCount;
        float phaseTable[kPhases + 1][kTaps];
        float histories[kChannels][kHistory];
        float* enginePointers[kChannels];
        int32_t enableFlags[kChannels];
        float* buffers[kChannels];
    };
    struct MidiEntry {
        int32_t time;
        int32_t skip;
        uint32_t message;
    };

    explicit CFsConverter(CFsConvListener* listener);
    virtual ~CFsConverter();
    CFsConverter(const CFsConverter&) = delete;
    CFsConverter& operator=(const CFsConverter&) = delete;

    virtual void process(float** inputs, float** outputs, int frames);
    virtual void processReplacing(float** inputs, float** outputs, int frames);
    virtual int processEvents(VstEvents* events);
    virtual void setSampleRate(float hostRate);
    virtual void setBlockSize(int frames);
    virtual float getSampleRate() const;
    virtual int getBlockSize() const;
    virtual void processCPP(float** inputs, float** outputs, int frames);
    virtual void processReplacingCPP(float** inputs, float** outputs, int frames);

    bool IsValid() const noexcept { return state_ != nullptr && ring_ != nullptr; }
    // The AVX2 form of the stereo conversion, on from construction where the processor has
    // it; off, the four-lane form it equals (tests compare them).
    void UseAvx2Kernels(bool on) noexcept;
    // The AVX-512 form, on with the AVX2 one where the processor has it; off, the AVX2 form
    // it equals.
    void UseAvx512Kernels(bool on) noexcept;
    void Reset();
    void SetNumProcessedChannels(unsigned count);
    void EnableChannel(unsigned channel, bool on);
    bool IsChannelEnabled(unsigned channel) const;

    // The soft limiter every engine sample passes: g (x - sign(x) max(|x| - k, 0)^3).
    static float SoftLimit(float x) noexcept;
    // SoftLimit over an engine block, in place.
    static void SoftLimitBlock(float* samples) noexcept;
    // The 24-tap dot product; the scalar form is the reference of the vector one.
    static float DotScalar(const float* row, const float* samples) noexcept;
    static float DotLane4(const float* row, const float* samples) noexcept;

    const State* GetState() const noexcept { return state_; }
    int GetMidiCount() const noexcept { return midiCount_; }
    // The i-th queued message, oldest first (i below GetMidiCount).
    const MidiEntry& GetMidiEntry(int i) const noexcept { return ring_[(midiRead_ + i) % kMidiRing]; }

private:
    void CreateFilterTable_();
    void Restart_();
    void DeliverDueMidi_();
    void FlushMidi_();
    void RenderEngineBlock_();
    // One host block that fits the histories; `add` accumulates instead of writing.
    void Convert_(float** outputs, int frames, bool add);
    void ConvertSplit_(float** outputs, int frames, bool add);
    void HostBlock_(float** inputs, float** outputs, int frames, bool add);
    int MaxFramesPerPass_() const noexcept;

    CFsConvListener* listener_ = nullptr;
    unsigned channels_ = kChannels;
    State* state_ = nullptr;
    MidiEntry* ring_ = nullptr;
    int midiRead_ = 0;
    int midiWrite_ = 0;
    int midiCount_ = 0;
    bool avx2_ = false;
    bool avx512_ = false;
};

} // namespace velmar::q9lib
