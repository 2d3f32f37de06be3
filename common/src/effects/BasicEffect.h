#pragma once

// General effect base that processes either float or 16-bit stereo blocks. A
// subclass implements the form it computes in; the base converts the other
// form to it through fixed work areas in chunks of 256 frames, so neither
// form allocates while processing.

#include <cstdint>
#include <memory>
#include <vector>

namespace velmar::pelk {

class BasicEffect {
public:
    // Something that wants to hear about every processed frame.
    class FrameEventSource {
    public:
        virtual ~FrameEventSource() = default;
        virtual void onFrame() noexcept = 0;
    };

    static constexpr unsigned long kChunkFrames = 256;
    static constexpr float kSampleRate = 44100.0f;

    BasicEffect();
    virtual ~BasicEffect();
    BasicEffect(const BasicEffect&) = delete;
    BasicEffect& operator=(const BasicEffect&) = delete;

    virtual float GetSampleRate() const;
    // Only 44100 is accepted; nothing is stored.
    virtual bool SetSampleRate(float rate);
    virtual void Reset();
    virtual void Resume();
    virtual void Suspend();
    virtual bool IsActive() const;
    virtual unsigned long GetParameterCount() const;
    // 0.0 for an index outside the parameters.
    virtual float GetParameter(unsigned long index) const;
    // Values are 0.0..1.0; an index outside the parameters is ignored.
    virtual void SetParameter(unsigned long index, float value);
    virtual bool IsFloatProcessor() const;
    // For a 16-bit subclass: converts to 16-bit and calls ProcessReplacingInteger.
    virtual void ProcessReplacingFloat(float** inputs, float** outputs, unsigned long frames) noexcept;
    // For a float subclass: converts to float and calls ProcessReplacingFloat.
    virtual void ProcessReplacingInteger(short** inputs, short** outputs, unsigned long frames) noexcept;

    // Sizes the parameters to GetParameterCount and sets each to 0.0 through
    // SetParameter; subclass constructors call it once they are set up.
    void Setup();
    // Subclasses call it once per processed frame.
    void ProcessFrameEvent() noexcept;
    void SetFrameEventSource(FrameEventSource* source) noexcept;

    // -1.0 (and anything below, or not a number) maps to -32767, 1.0 to 32767,
    // truncating toward zero in between.
    static short FloatToSample(float x) noexcept;
    static float SampleToFloat(short x) noexcept { return static_cast<float>(x) * kSampleScale; }

private:
    static constexpr float kSampleScale = 1.0f / 32767.0f;
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace velmar::pelk
