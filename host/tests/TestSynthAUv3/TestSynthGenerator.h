#pragma once

// The engine of the TestSynth extension, a small instrument used to exercise the
// host and the validation suite: eight voices of two slightly detuned sines with a
// linear attack and an exponential release, played from the block's MIDI, with
// five parameters (volume, attack, release, detune, octave).

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "plugin/Generator.h"

namespace testsynth {

class TestSynthGenerator : public velmar::pelk::Generator<float> {
public:
    enum Parameter : int { kVolume = 0, kAttack, kRelease, kDetune, kOctave, kNumParameters };
    static constexpr int kNumVoices = 8;
    static constexpr int kOctaveSteps = 5; // -2 .. +2 octaves
    static constexpr uint32_t kChunkVersion = 1;

    TestSynthGenerator();

    int numOutputs() override { return 2; }
    int numInputs() override { return 0; }
    void process2(velmar::pelk::ProcessDataStructure<float>& data) override;
    int getType() const override { return 0; }
    int numParameters() override { return kNumParameters; }
    void setParameter(int index, float value) override;
    float getParameter(int index) override;
    bool getParameterDescription(int index, velmar::pelk::ParameterDescription* description) override;
    std::string getParameterDisplay(int index) override;
    void setTempo(float bpm) override { tempo_ = bpm; }
    void setSampleRate(float rate) override;
    void resume() override;
    void suspend() override;
    void getChunk(void** data, unsigned long& size) override;
    void setChunk(void* data, unsigned long size) override;
    int getProgram() override { return 0; }
    void setProgram(int) override {}
    int numPrograms() override { return 1; }
    std::string getProgramName(int) override { return "TestSynth"; }
    std::string getProgramName() override { return "TestSynth"; }

    // Display text of a normalised value of a parameter.
    static std::string displayText(int index, float value);
    int activeVoices() const noexcept;

private:
    enum class Stage { Idle, Attack, Sustain, Release };
    struct Voice {
        Stage stage = Stage::Idle;
        int key = -1;
        float velocity = 0.0f;
        float level = 0.0f;
        double phaseA = 0.0;
        double phaseB = 0.0;
        uint64_t age = 0;
    };
    // A change inside the block: a MIDI message or a parameter value at a frame.
    struct BlockEvent {
        uint32_t offset = 0;
        bool isMidi = false;
        uint32_t midiIndex = 0;
        int32_t parameter = 0;
        float value = 0.0f;
    };
    static constexpr size_t kMaxBlockEvents = 1024;

    void noteOn_(int key, int velocity) noexcept;
    void noteOff_(int key) noexcept;
    void allNotesOff_() noexcept;
    void render_(float* left, float* right, uint32_t frames) noexcept;
    void applyEvent_(const BlockEvent& event, const std::vector<velmar::pelk::MidiMessage>& midi) noexcept;

    std::array<std::atomic<float>, kNumParameters> parameters_{};
    std::array<Voice, kNumVoices> voices_{};
    std::array<BlockEvent, kMaxBlockEvents> events_{};
    uint64_t noteCounter_ = 0;
    float sampleRate_ = 44100.0f;
    float tempo_ = 120.0f;
    std::vector<uint8_t> chunk_;
};

} // namespace testsynth
