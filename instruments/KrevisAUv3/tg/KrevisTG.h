#pragma once

// The keyboard's tone generator: two timbres of four velocity layers each, played from
// the sample banks through the PCM storage by 80 voices in groups of four lanes. It keeps
// its own MIDI event ring, allocates and steals voices, follows the host tempo for synced
// modulation, applies scales and stops itself after ten seconds of silence.
//
// Threads: everything but the wave loader runs on the render thread. A wave selection
// puts a request into a fixed table of the sixteen request keys; the engine's loader
// thread hands it to the storage and publishes the loaded zones under the storage lock,
// which the render thread holds for each block. A layer whose slot is not ready is silent.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "KrevisEnvelope.h"
#include "KrevisParameters.h"
#include "KrevisVoiceGroup.h"
#include "KrevisWorkMemory.h"
#include "pcm/PelluxPCMStorage.h"
#include "pcm/ZoneRecord.h"

namespace velmar::pellux::plugin {

class BastelSharedVoiceCounter;

class KrevisTG : public velmar::sorvik::plugin::krevis::KrevisMultisampleSource {
public:
    static constexpr int kMaxVoices = 80;
    static constexpr int kGroups = kMaxVoices / 4;
    static constexpr int kRingSize = 1024;
    static constexpr int kRequestKeys = 16;
    static constexpr int kMaxZones = 256;
    static constexpr int kTimbreParams = 82;
    static constexpr int kGlobalParams = 23;

    KrevisTG();
    ~KrevisTG() override;
    KrevisTG(const KrevisTG&) = delete;
    KrevisTG& operator=(const KrevisTG&) = delete;

    void SetSampleRate(float rate);
    void SetTempo(float bpm) noexcept { tempo_ = bpm > 0.0f && bpm < 1000.0f ? bpm : 120.0f; }
    void SetTimbreParameter(int timbre, int index, bool useDefault, float value) noexcept;
    void SetGlobalParameter(int index, bool useDefault, float value) noexcept;
    bool SetUserScaleTune(int scale, int note, int cents) noexcept;
    void MidiEvent(uint8_t status, uint8_t data1, uint8_t data2, int frame) noexcept;
    // Adds n frames of the engine to both channels.
    void ProcessReplacing(float* left, float* right, int n) noexcept;
    void AllNotesOff() noexcept;
    void AllSoundOff() noexcept;
    void Reset() noexcept;
    void ResetControllers() noexcept;
    void Restart() noexcept;
    void Stop() noexcept;

    int GetMultisampleCount(int pcmFile) override;
    std::string GetMultisampleName(int pcmFile, int index) override;
    float GetMg1LedStatus() const noexcept { return mg_[0].output; }
    float GetMg2LedStatus() const noexcept { return mg_[1].output; }

    // Observation for tests, benchmarks and the processor.
    bool IsIdle() const noexcept { return idle_; }
    int ActiveVoiceCount() const noexcept { return activeCount_; }
    float BendRange() const noexcept { return bendRange_; }
    int VoiceSlotCount() const noexcept { return slotCount_; }
    // The integer value a timbre parameter holds in the engine.
    int TimbreInteger(int timbre, int index) const noexcept { return Int_(timbre & 1, index); }
    // The velocity the last note-on played with (after the floor of 28).
    int LastVelocity() const noexcept { return lastVelocity_; }
    // Hands every pending wave request to the loader and waits until it is loaded (main
    // thread, while the engine does not render).
    void WaitForWaves();
    // Offline rendering, before a block: serves the pending wave requests, waits until the
    // loader has them in and the streamer has read what the last block asked for, so a
    // note sounds whole whatever the loading costs. Waits at most a few seconds.
    void SettleOffline() noexcept;
    PCM::PelluxPCMStorage& Storage() noexcept { return *storage_; }
    // Shared count of voice starts less voice ends across the engines of the process.
    uint64_t SharedVoiceCount() const noexcept;
    // The register of "Equal Temp Random" (starts at 0x6D70).
    uint16_t RandomRegister() const noexcept { return random_; }
    // Pitch offset of a key by the current scale, in semitones (steps the random register).
    float ScaleOffset(int key) noexcept;

    // One event of the ring.
    struct Event {
        int32_t frame = 0;
        uint8_t type = 0;
        uint8_t data[3] = {};
    };

private:
    struct Param {
        float current = 0.0f, target = 0.0f, step = 0.0f, normalised = 0.0f;
        int32_t integer = 0;
    };
    struct Voice {
        int timbre = 0, layer = 0, key = 0, velocity = 0, group = 0, requestKey = 0;
        float pitch = 0.0f;
        bool right = false, stereo = false;
        float root = 64.0f, rootRight = 0.0f, zoneLevel = 0.0f, velAmp = 0.0f;
        // The pitch the lane's increments were worked out for (they depend on it, the roots
        // and the rate alone); NaN: not yet.
        float incrementPitch = __builtin_nanf("");
        double incrementScale = 0.0;
        KrevisEnvelope filterEg, ampEg;
        int32_t ampOn = 0;
        KrevisUpdateClock clock;
        bool sustained = false; // released while the damper holds it
        bool pending = false;
        int pendingTimbre = 0, pendingKey = 0, pendingVelocity = 0, pendingRequestKey = 0, pendingGroup = 0;
        bool pendingRight = false, pendingStereo = false;
        float pendingPitch = 0.0f;
        int pendingLayer = 0;
    };
    struct Slot {
        std::array<PCM::ZoneRecord, kMaxZones> zones{};
        int count = 0;
        bool ready = false; // guarded by the storage lock
    };
    enum : int32_t { kRequestNone = 0, kRequestPending = 1, kRequestHanded = 2 };
    struct Request {
        std::atomic<int32_t> bank{-1};
        std::atomic<int32_t> multisample{-1};
        std::atomic<int32_t> state{0}; // kRequestNone, kRequestPending, kRequestHanded
    };

    float Value_(int timbre, int index) const noexcept { return params_[timbre][index].current; }
    int Int_(int timbre, int index) const noexcept { return params_[timbre][index].integer; }
    void ApplyWaveSelection_(int timbre, int layer) noexcept;
    void PutRequest_(int key, int bank, int multisample) noexcept;
    bool RequestsPending_() const noexcept;
    void ServeRequests_() noexcept;
    void Enqueue_(uint8_t type, uint8_t d0, uint8_t d1, uint8_t d2, int frame) noexcept;
    void ProcessEvents_(int frame) noexcept;
    void Execute_(const Event& e) noexcept;
    void NoteOn_(int key, int velocity) noexcept;
    void NoteOff_(int key) noexcept;
    void StartNote_(int timbre, int key, int velocity) noexcept;
    int ChooseLayer_(int timbre, int velocity) const noexcept;
    int Allocate_(int key, int timbre, int layer) noexcept;
    void SetUpVoice_(int v, int timbre, int key, int velocity, int layer, int requestKey, bool stereo,
                     bool right, int group, bool fromPending) noexcept;
    void UpdateVoice_(int v, int32_t n) noexcept;
    void ReleaseVoice_(int v) noexcept;
    void EndVoice_(int v) noexcept;
    void ImmediateRelease_(int v) noexcept;
    void DamperReleased_() noexcept;
    void ClearVoices_() noexcept;
    void UpdateMgs_(int32_t n) noexcept;
    void LoaderLoop_();
    // A new request serial, which wakes the loader.
    void WakeLoader_() noexcept;

    // Engine state.
    float rate_ = 44100.0f;
    int32_t irate_ = 44100;
    float k_ = 0.0f;
    float driveStart_ = 0.0f;
    double rateScale_ = 1.0;
    // Runs render pairs of groups in eight lanes (AVX2), probed at construction.
    bool eightLane_ = KrevisEightLaneKernels();
    float tempo_ = 120.0f;
    int lastKey_ = 60;
    int lastVelocity_ = 0;
    uint8_t channel_ = 0x80; // bit 7: every channel

    std::array<std::array<Param, kTimbreParams>, 2> params_{};
    bool gliding_ = false; // a smoothed parameter may be on its way to its target
    std::array<Param, kGlobalParams> globals_{};
    std::array<std::array<int, 4>, 2> layerMultisample_{};
    std::array<float, 12 * 12> userScale_{};
    uint16_t random_ = 0x6D70;

    // Controllers.
    std::array<float, 128> polyPressure_{};
    float modulation_ = 0.0f, pressure_ = 0.0f, bend_ = 0.0f, bendRange_ = 2.0f;
    int damper_ = 0;
    int rpn_ = 0x3FFF, nrpn_ = 0x3FFF;
    std::array<float, 4> virtualPatch_{};

    // Voices.
    KrevisWorkMemory memory_;
    KrevisVoiceGroup* groups_ = nullptr;
    Voice* voices_ = nullptr;
    std::array<int, kMaxVoices> active_{};
    int activeCount_ = 0;
    std::array<int, 128> held_{};
    int slotCount_ = kMaxVoices;
    int nextGroup_ = 1;
    std::shared_ptr<BastelSharedVoiceCounter> counter_;

    // MGs and their tempo clocks.
    std::array<KrevisMg, 2> mg_{};
    std::array<double, 2> tempoCounter_{};
    KrevisUpdateClock mgClock_;
    bool mgRestart_ = false;

    // Event ring.
    std::array<Event, kRingSize> ring_{};
    int read_ = 0, write_ = 0, count_ = 0;

    // Idle stop.
    int64_t silence_ = 0;
    bool idle_ = false;

    // Storage, wave requests and their loader.
    std::unique_ptr<PCM::PelluxPCMStorage> storage_;
    std::array<Slot, kRequestKeys>* slots_ = nullptr;
    std::unique_ptr<std::array<Slot, kRequestKeys>> slotMemory_;
    std::array<Request, kRequestKeys> requests_{};
    std::array<std::atomic<int32_t>, 26> multisampleCounts_{}; // read off the render thread
    std::atomic<uint32_t> requestSerial_{0};
    std::atomic<uint32_t> servedSerial_{0};
    std::atomic<bool> quit_{false};
    std::thread loader_; // sleeps on requestSerial_ between requests
};

} // namespace velmar::pellux::plugin
