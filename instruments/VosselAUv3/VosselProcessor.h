#pragma once

// Vossel's engine behind the runtime's processor interface: one wave sound generator with
// eight channels at 44,100 Hz, the parameter table mapped onto every channel, block MIDI
// as notes (polyphonic over the channels, or monophonic with a held-note stack and glide),
// the sustain pedal, and the score the editor's mini game keeps through getStatus. The
// programs are the runtime's parameter sets: no chunk, no programs of its own.

#include <array>
#include <atomic>
#include <cstdint>

#include "IWsg.h"
#include "VosselParameters.h"
#include "plugin/Generator.h"
#include "plugin/RingBuffer.h"
#include "synth/DcBlocker.h"

class VosselProcessor : public velmar::pelk::Generator<float> {
public:
    static constexpr uint32_t kSampleRate = 44100;
    static constexpr uint32_t kChannels = 8;
    static constexpr uint32_t kScoreCap = 9999900;
    static constexpr uint32_t kFirstBestScore = 76500;

    // Status codes: 0-127 play that key for the game; then the scores.
    enum StatusCode : int { kStatusScore = 128, kStatusBestScore = 129, kStatusAddScore = 130 };

    VosselProcessor();
    ~VosselProcessor() override;

    int numOutputs() override { return 2; }
    int numInputs() override { return 0; }
    void process2(velmar::pelk::ProcessDataStructure<float>& data) override;
    int getType() const override { return 0; }
    int getSubType() const override { return 0; }
    int numParameters() override { return Vossel::kNumParams; }
    void setParameter(int index, float value) override;
    float getParameter(int index) override;
    bool getParameterDescription(int index, velmar::pelk::ParameterDescription* description) override;
    std::string getParameterDisplay(int index) override;
    void setTempo(float) override {}
    void setSampleRate(float) override {}
    void resume() override;
    void suspend() override;
    void getChunk(void** data, unsigned long& size) override;
    void setChunk(void*, unsigned long) override {}
    int getProgram() override { return 0; }
    void setProgram(int) override {}
    int numPrograms() override { return 0; }
    // Main thread. A key request is played by the render thread at its next block.
    float getStatus(int code) override;
    bool isThreadSafe() const override { return true; }

    // The process-wide switch the extension sets once its processor is wrapped; until then
    // every block is silent and its input stays pending.
    static void setTGEnabled();
    static bool isTGEnabled() noexcept;

    // The generator, for inspection by tests and benchmarks.
    rvq::IWsg* generator() const noexcept { return wsg_; }

private:
    struct Event {
        uint32_t type = 0; // parameter index, or one of the note kinds below
        uint32_t time = 0;
        float value = 0;
        uint32_t key = 0;
    };
    enum : uint32_t { kNoteOn = 0x80, kNoteOff = 0x81, kGameNote = 0x82 };
    static constexpr size_t kMaxEvents = 4096;

    bool addEvent_(const Event& event) noexcept;
    // One generator setting on every channel.
    template <class... Params, class... Args>
    void eachChannel_(rvq::RESULT (rvq::IWsg::*set)(uint32_t, Params...), Args... args) noexcept {
        for (uint32_t ch = 0; ch < channels_; ++ch)
            (wsg_->*set)(ch, Params(args)...);
    }
    void applyParameter_(uint32_t index, float value) noexcept;
    void applyLfo_() noexcept;
    void applyBend_() noexcept;
    void applyWave_() noexcept;
    void noteOn_(uint32_t key, float velocity) noexcept;
    void noteOff_(uint32_t key) noexcept;
    void releaseKey_(uint32_t key) noexcept;
    void playGameNote_(uint32_t key) noexcept;
    void clearHeldNotes_() noexcept;
    void addScore_(uint32_t points) noexcept;
    bool mono_() const noexcept { return plain_[Vossel::kPolyMono] >= 0.5f; }

    rvq::IWsg* wsg_ = nullptr;
    uint32_t channels_ = 0;
    std::array<std::atomic<float>, Vossel::kNumParams> normalised_{};
    std::array<float, Vossel::kNumParams> plain_{};
    std::atomic<bool> dirty_{true};
    // The mode whose notes are sounding (-1 before the first block).
    int appliedMode_ = -1;
    uint32_t heldCount_ = 0;
    std::array<uint8_t, 128> held_{};
    float monoVelocity_ = 1.0f;
    bool pedalDown_ = false;
    std::array<bool, 128> sustained_{};
    std::atomic<uint32_t> score_{0};
    std::atomic<uint32_t> bestScore_{kFirstBestScore};
    // Keys the game asked for on the main thread, for the render thread's next block.
    velmar::pelk::RingBuffer<uint8_t> gameNotes_{64};
    velmar::sorvik::plugin::synth::DcBlocker dcBlocker_{float(kSampleRate)};
    std::array<Event, kMaxEvents> events_{};
    size_t eventCount_ = 0;
};
