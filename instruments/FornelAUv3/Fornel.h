#pragma once

// The Fornel instrument: 58 parameters written straight into the tone generator's edit
// program of channel 1, two 16-bit insert-effect slots, and the block render (tone
// generator, limiter, effects, master gain). Programs are sets of the 58 values kept by the
// runtime's program database; the instrument keeps no data of its own.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FornelTG.h"
#include "effects/CadrixMultiEffector.h"
#include "plugin/MidiMessage.h"
#include "plugin/ParameterDescription.h"

namespace velmar::sorvik::plugin::fornel {

class Fornel {
public:
    static constexpr int kParameterCount = 58;
    static constexpr int kMaxFrames = 2048;
    // Rows whose value goes to an effect slot.
    static constexpr int kFirstEffectRow = 43;
    static constexpr int kLastEffectRow = 50;

    struct Row {
        const char* name;
        int steps;
        int minimum, maximum;
        int defaultStep;
    };
    static const std::array<Row, kParameterCount>& Rows();
    // The value text of a step of a row (0-42 and 51-57), right-aligned as the row's texts are.
    static std::string StepText(int index, int step);

    Fornel();
    ~Fornel();
    Fornel(const Fornel&) = delete;
    Fornel& operator=(const Fornel&) = delete;

    int GetParameterCount() const noexcept { return kParameterCount; }
    float GetFloatParameter(int index) const noexcept;
    void SetFloatParameter(int index, float value) noexcept;
    void SetProgFxParameter(int slot, int parameter, float value) noexcept;
    bool GetParameterDescription(int index, velmar::pelk::ParameterDescription& description);
    std::string GetParameterDisplay(int index);
    void ProcessEvents(std::vector<velmar::pelk::MidiMessage>* messages) noexcept;
    void ProcessReplacing(float* const* outputs, int frames) noexcept;
    void SetTempo(double bpm) noexcept;
    void Resume() noexcept {}
    void Suspend() noexcept;
    void GetChunk(void**, unsigned long&) noexcept {}
    void SetChunk(void*, unsigned long) noexcept {}

    FornelTG& ToneGenerator() noexcept { return *tg_; }
    cadrix::effects::CadrixMultiEffector& Effect(int slot) noexcept { return *effects_[size_t(slot)]; }

private:
    void apply_(int index, int value) noexcept;
    void writeTunes_() noexcept;

    std::unique_ptr<FornelTG> tg_;
    float sampleRate_ = 44100.0f;
    std::array<float, kParameterCount> values_{};
    std::vector<std::unique_ptr<cadrix::effects::CadrixMultiEffector>> effects_;
    bool slotOn_[2] = {true, true};
    bool slotActive_[2] = {true, true};
    std::vector<int16_t> work_[2];
    std::vector<float> float_[2];
    int tune_ = 0, detune_ = 0;
};

} // namespace velmar::sorvik::plugin::fornel
