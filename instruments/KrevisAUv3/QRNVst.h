#pragma once

// The keyboard's engine object: a VST-shaped instrument over the tone generator, three
// keyboard effect slots and the all-data image of four banks of 128 programs. It maps 204
// host parameters onto program, effect-slot and level values, keeps an edit buffer and its
// compare copies, turns MIDI into engine events and its own key bookkeeping, follows the
// host tempo and mutes for 20 ms while a program change settles.
//
// Rendering is split into parts of at most 4,096 frames (the scratch buffers), and further
// where a position crossfade phase or the program-change mute ends, so every fade, ramp and
// countdown is counted in frames and the output does not depend on the host's block size.
// MIDI of a block is kept in fixed storage and handed to the engine part by part.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "plugin/MidiMessage.h"
#include "plugin/ParameterDescription.h"
#include "tg/KrevisAllData.h"
#include "tg/KrevisTG.h"
#include "vst/AudioEffectX.h"

namespace velmar::pellux::effect {
class MultiEffector;
}

namespace velmar::sorvik::plugin::krevis {

class QRNVst : public AudioEffectX, private KrevisAllDataListener {
public:
    static constexpr int kPrograms = 128;
    static constexpr int kAnnouncedParameters = 294;
    static constexpr int kHostParameters = 204;
    static constexpr int kProgParameters = 2 * kTimbreParamCount; // 164
    static constexpr int kFxFirst = 164;
    static constexpr int kFxSlotParameters = 12;
    static constexpr int kMiscFirst = 200;
    static constexpr int kSlots = 3;
    static constexpr int kScratchFrames = 4096;
    // One phase of a position crossfade (fade-out at the old place, then fade-in at the new).
    static constexpr int kCrossfadeFrames = 512;
    static constexpr int kMaxPendingMidi = 1024;
    static constexpr int kAmpType = 17;
    static constexpr uint32_t kUniqueId = 0x51524E20; // "QRN "

    explicit QRNVst(audioMasterCallback callback = nullptr);
    ~QRNVst() override;
    QRNVst(const QRNVst&) = delete;
    QRNVst& operator=(const QRNVst&) = delete;

    // The base's virtual operations.
    void suspend() override;
    void resume() override;
    void setSampleRate(float rate) override;
    void setBlockSize(int32_t frames) override;
    void processReplacing(float** inputs, float** outputs, int32_t frames) override;
    void setParameter(int32_t index, float value) override;
    float getParameter(int32_t index) override;
    void setProgram(int32_t program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(int32_t index, char* label) override;
    void getParameterDisplay(int32_t index, char* text) override;
    int32_t getChunk(void** data, bool isPreset = false) override;
    int32_t setChunk(void* data, int32_t byteSize, bool isPreset = false) override;
    bool canParameterBeAutomated(int32_t index) override;
    bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;
    int32_t processEvents(VstEvents* events) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    int32_t getVendorVersion() override;
    bool copyProgram(int32_t destination) override;

    // What the runtime's adapter calls.
    void ProcessReplacing(float** inputs, float** outputs, int32_t frames) noexcept;
    void processMidiEvents(std::vector<velmar::pelk::MidiMessage>* events) noexcept;
    std::string GetParameterDisplay(int index);
    const velmar::pelk::ParameterDescription* GetParameterDescription(int index);
    void SetHostTempo(float bpm) noexcept;
    // Offline only: the engine's wave loads and streamed reads are in before the block.
    void SettleOffline() noexcept { tg_->SettleOffline(); }
    int WriteProgram(int bank, int program);
    bool GetProgramNameIndexed(int bank, int program, char* text, bool useEditBuffer);
    void InitializeEditBuffer(bool refresh, bool keepCompare, bool unused);
    void SetProgramName(const char* name);
    int GetCurrentBank() const noexcept { return currentBank_; }
    float GetMg1LedStatus() const noexcept { return tg_->GetMg1LedStatus(); }
    float GetMg2LedStatus() const noexcept { return tg_->GetMg2LedStatus(); }

    // Observation for tests and benchmarks.
    pellux::plugin::KrevisTG& Engine() noexcept { return *tg_; }
    pellux::effect::MultiEffector& Slot(int slot) noexcept { return *slots_[size_t(slot)]; }
    KrevisAllData& AllData() noexcept { return allData_; }
    float Tempo() const noexcept { return tempo_; }
    float TgGain() const noexcept { return tgGain_.current; }
    float MasterGain() const noexcept { return masterGain_.current; }
    int FxPosition(int fx) const noexcept { return position_[size_t(fx)].realised; }
    int FxCrossfadeCounter(int fx) const noexcept { return position_[size_t(fx)].counter; }
    int MuteState() const noexcept { return muteState_; }
    bool Resumed() const noexcept { return resumed_; }
    int KeysDown() const noexcept { return midi_.keysDown; }
    int SoundingKeys() const noexcept { return midi_.sounding; }
    int NoteCount(int note) const noexcept { return midi_.noteCount[size_t(note & 127)]; }
    int NoteSounding(int note) const noexcept { return midi_.noteSounding[size_t(note & 127)]; }
    int Controller(int cc) const noexcept { return midi_.controller[size_t(cc & 127)]; }
    int PitchBendValue() const noexcept { return midi_.pitchBend; }

private:
    struct Gain {
        float target = 1.0f, current = 1.0f, step = 0.0f;
        int32_t remaining = 0;
    };
    struct Position {
        int realised = 0; // 0 pre, 1 post
        int previous = 0;
        int counter = 2; // 0, 1 fading, 2 settled
        int32_t phaseFrames = 0;
        float fade = 0.0f; // the fade gain a of the running phase
    };
    struct MidiBookkeeping {
        int32_t keysDown = 0;
        int32_t sounding = 0;
        std::array<int32_t, 128> noteCount{};
        std::array<int32_t, 128> noteSounding{};
        std::array<int32_t, 128> velocity{};
        std::array<int32_t, 128> controller{};
        int32_t pressure = 0;
        int32_t pitchBend = 8192;
    };
    struct PendingMidi {
        int32_t frame = 0;
        uint8_t status = 0, data1 = 0, data2 = 0;
    };

    // KrevisAllDataListener.
    void ProgramSelectedByLoad(int bank, int program) override;
    void AllDataLoaded() override;

    void Initialize_();
    void CreateEffects_();
    void InitializeTG_();
    void Resume_();
    void ProcessPart_(float* left, float* right, int32_t frames, int32_t offset) noexcept;
    void RunSlot_(int slot, float* left, float* right, int32_t frames) noexcept;
    void RunFadedSlot_(int slot, float* left, float* right, int32_t frames, bool fadeIn) noexcept;
    void RunSlotsAt_(int position, float* left, float* right, int32_t frames) noexcept;
    static void ApplyGain_(Gain& gain, float* left, float* right, int32_t frames) noexcept;
    // The suite's soft clip on the output (linear up to 0.5, 0.75 at 1 and beyond), so
    // song-dense playing stays below full scale after the host's rate converter too.
    static void LimitOutput_(float* left, float* right, int32_t frames) noexcept;
    void SetGain_(Gain& gain, float value) noexcept;
    void SetPosition_(int fx, float value) noexcept;
    void SetProgParameter_(int group, int index, float value) noexcept;
    void SetProgFxParameter_(int slot, int index, float value) noexcept;
    void SynchronizeEffects_() noexcept;
    void RefreshAllParameters_(bool mute) noexcept;
    void CheckTGMute_(int32_t frames) noexcept;
    void SelectProgram_(int bank, int program) noexcept;
    void ClearMidiBookkeeping_(bool controllers) noexcept;
    void DeliverMidi_(uint8_t status, uint8_t data1, uint8_t data2, int32_t frame) noexcept;
    void MidiProcInternal_(uint8_t status, uint8_t data1, uint8_t data2) noexcept;
    void MidiPreProcCC_(uint8_t controller, uint8_t value) noexcept;
    void FollowHostTempo_() noexcept;
    void SetSelection_(int bank, int program, bool lastSelection) noexcept;

    float* SlotValues_(int slot) noexcept;
    float EditValue_(size_t offset) const noexcept;
    void SetEditValue_(size_t offset, float value) noexcept;
    static size_t ProgOffset_(int index) noexcept;

    KrevisAllData allData_;
    std::unique_ptr<pellux::plugin::KrevisTG> tg_;
    // Program-change mute: 0 idle, 1 muting, 2 holding.
    int muteState_ = 0;
    int32_t muteCountdown_ = 0;
    int32_t muteHold_ = 0;
    std::array<float, kProgParameters> pendingValue_{};
    std::array<uint8_t, kProgParameters> pendingFlag_{};
    std::vector<std::unique_ptr<pellux::effect::MultiEffector>> slots_;
    MidiBookkeeping midi_;
    float tempo_ = 120.0f;
    float rate_ = 44100.0f;
    Gain tgGain_, masterGain_;
    std::array<Position, 2> position_{};
    // Scratch: the dry copy of a faded slot; the resume pre-render's block.
    std::vector<float> scratch_;
    std::vector<float> preRender_;
    std::array<PendingMidi, kMaxPendingMidi> pendingMidi_{};
    int pendingMidiCount_ = 0;
    std::vector<velmar::pelk::MidiMessage> slotEvents_;
    velmar::pelk::ParameterDescription description_{};
    int currentBank_ = 0;
    int currentProgram_ = 0;
    int modulation_ = 0;
    bool resumed_ = false;
    bool noMuteOnce_ = true;
    bool initialised_ = false;
};

} // namespace velmar::sorvik::plugin::krevis
