#pragma once

// The Fornel tone generator: 16 MIDI channels and 64 PCM voices in 32-bit integer
// arithmetic at 44,100 Hz. A note starts one voice per oscillator of the channel's program
// (oscillators 1 and 2 after their start delays, or at key release), each with its own
// pitch envelope, LFOs, resonant four-pole low-pass, amplitude envelope and pan, updated
// once per 705 samples and interpolated by per-sample ramps. MIDI arrives with sample
// times through an event ring and is dispatched at its sample.

#include <array>
#include <cstddef>
#include <cstdint>

#include "FornelMultiSound.h"
#include "synth/SynthOutputStage.h"

namespace velmar::sorvik::plugin::fornel {

class FornelTG {
public:
    static constexpr int kChannels = 16;
    static constexpr int kVoices = 64;
    static constexpr int kOscillators = 4;
    static constexpr int kProgramSize = 686;
    static constexpr int kCommonSize = 74;
    static constexpr int kOscillatorSize = 153;
    static constexpr int kControlPeriod = 705;
    static constexpr int kFastFade = 114;
    static constexpr int kStealFade = 44;
    static constexpr int kSamplesPerMs = 44;
    static constexpr int kEventCapacity = 1024;
    static constexpr int kNoteNodes = 127;
    static constexpr int kControllers = 102;
    static constexpr int32_t kNever = 0x7FFFFFFF;
    static constexpr float kEngineRate = 44100.0f;

    // Offset of oscillator n's block in a program record.
    static constexpr int OscOffset(int n) { return kCommonSize + kOscillatorSize * n; }

    struct Ramp {
        int32_t value = 0, step = 0, target = 0;
        void Advance() noexcept {
            if (value == target)
                return;
            value += step;
            if ((step > 0 && value > target) || (step < 0 && value < target) || step == 0)
                value = target;
        }
        void Set(int32_t v) noexcept { value = target = v, step = 0; }
    };

    struct Envelope {
        int32_t level = 0; // 0..32,670 (pitch: signed)
        int32_t from = 0, to = 0;
        int32_t q = 0;
        int32_t rate = 0;
        int segment = 0;   // see FornelTG.cpp
        bool falling = false;
        bool ended = false;
    };

    struct Lfo {
        int32_t phase = 0; // 0..65535
        int32_t step = 0;
        int32_t delay = 0;
        int32_t fadeRate = 0;
        int32_t fade = 0;
        int32_t value = 0;  // output, -16,383..16,383
        int32_t held = 0;   // sample-and-hold and vector values
        int32_t from = 0;
        int32_t walk = 0;
        int32_t extra = 0;
        bool running = false;
    };

    struct Voice {
        int state = -1; // -1 free, 0 armed, 1 sounding
        int channel = 0, key = 0, velocity = 0, oscillator = 0;
        uint32_t tag = 0;
        uint32_t age = 0;
        int32_t countdown = 0;       // armed: samples until the start
        bool startAtRelease = false; // armed to start when its key is released
        bool released = false;
        bool keyHeld = false;
        bool damperHeld = false;
        int32_t fade = 0;            // samples left of a fast fade
        // A start waiting for a stolen voice's fade.
        bool pending = false;
        int pendingKey = 0, pendingVelocity = 0, pendingOscillator = 0;
        uint32_t pendingTag = 0;
        int32_t pendingDelay = 0;
        std::array<uint8_t, kCommonSize> common{};
        std::array<uint8_t, kOscillatorSize> osc{};
        std::array<uint8_t, kCommonSize> pendingCommon{};
        std::array<uint8_t, kOscillatorSize> pendingOsc{};
        // Sample reader.
        const int16_t* samples = nullptr;
        int32_t sampleCount = 0;
        const FornelZone* zone = nullptr;
        int32_t position = 0, fraction = 0;
        bool loopReached = false, loop = false;
        int32_t loopStart = 0, end = 0;
        int32_t increment = 0, loopIncrement = 0;
        int32_t s1 = 0, s2 = 0, s3 = 0, s4 = 0;
        Ramp pcmGain, cutoff, resonance, amplitude, leftGain, rightGain;
        int32_t control = 0;
        // Modulation.
        int soundingKey = 0;
        int32_t reference = 0;
        int32_t portamento = 0;
        int32_t portamentoRate = 0;
        int32_t noteGain = 0;
        int32_t panPosition = 0;
        bool randomPan = false;
        Envelope pitchEnv, filterEnv, ampEnv;
        std::array<Lfo, 2> lfo{};
    };

    struct Channel {
        std::array<uint8_t, kProgramSize> program{};
        std::array<uint8_t, kControllers> controllers{};
        int bend = 0; // -8192..8192
        int lowest = -1, highest = -1, last = -1;
        int prevLowest = -1, prevHighest = -1, prevLast = -1;
        int lastKey = 255, lastVelocity = 0;
        int previousKey = 255; // the key before the last one, for portamento
        bool damper = false;
        bool drum = false;
        std::array<int, kOscillators * 2> multiSound{};
    };

    FornelTG();
    ~FornelTG();
    FornelTG(const FornelTG&) = delete;
    FornelTG& operator=(const FornelTG&) = delete;

    // Queues a channel message at a sample of the coming block; a full ring is dispatched first.
    void MidiEvents(int status, int data1, int data2, int time) noexcept;
    // Renders `frames` stereo samples into outputs[0] and outputs[1].
    void Process(float* const* outputs, int channels, int frames) noexcept;
    // Master gain ramp and soft limiter, through the synthesizers' output stage.
    void PostProcessReplacing(const float* const* inputs, float* const* outputs, int frames) noexcept;
    static float limitChannel(float x) noexcept { return synth::SynthOutputStage::limitChannel(x); }
    // Binds a multisound (-1 none) to slot A (0) or B (1) of an oscillator of a channel.
    void SetMultiSound(int channel, int oscillator, int slot, int number) noexcept;
    int GetMultiSound(int channel, int oscillator, int slot) const noexcept;
    void AllSoundOff(int channel) noexcept;

    uint8_t* EditProgram(int channel = 0) noexcept { return channels_[size_t(channel)].program.data(); }
    const Channel& GetChannel(int channel) const noexcept { return channels_[size_t(channel)]; }
    const Voice& GetVoice(int index) const noexcept { return voices_[size_t(index)]; }
    int ActiveVoiceCount() const noexcept;

    // The start delay of oscillator 1 (or 2 with `second`) of an oscillator block, in
    // samples; kNever for a start at key release.
    int32_t StartDelay(const uint8_t* osc, bool second) const noexcept;
    // The phase increment of a pitch distance, before the 48 kHz scaling.
    static int32_t PitchIncrement(int32_t c) noexcept;
    // The increment a voice plays: `increment`, or the fixed step that keeps a step within a
    // loop shorter than 256 samples (and below 256 samples) at a high pitch distance C.
    static int32_t HeldIncrement(bool loop, int32_t loopLength, int32_t c, int32_t increment) noexcept;
    // The channel volume term (of 65536) for controllers 7 and 11.
    static int32_t VolumeTerm(int volume, int expression) noexcept;
    // The pan position of a pan byte and pan controller (not for random positions).
    static int32_t PanPosition(int pan, int controller) noexcept;
    // One sample through a voice's four-stage filter: input x, cutoff term k (0 fully open),
    // resonance r, the stages' states s1 to s4 (s4 the output), each limited to 16 bits.
    static void Ladder(int32_t x, int32_t k, int32_t r, int32_t& s1, int32_t& s2, int32_t& s3,
                       int32_t& s4) noexcept {
        auto sat = [](int64_t v) { return int32_t(v < -32767 ? -32767 : v > 32767 ? 32767 : v); };
        if (k == 0 && r == 0) {
            // Fully open without resonance every stage takes its input: the same stages
            // without the terms that come to zero.
            s1 = sat(x);
            s2 = sat(2 * int64_t(s1));
            s3 = s4 = sat(2 * int64_t(s2));
            return;
        }
        x = sat(int64_t(x) - (int64_t(r) * s4 >> 14));
        s1 = sat(x + ((int64_t(s1) - x) * k >> 15));
        const int32_t a = sat(2 * int64_t(s1));
        s2 = sat(a + ((int64_t(s2) - a) * k >> 15));
        const int32_t bb = sat(2 * int64_t(s2));
        s3 = sat(bb + ((int64_t(s3) - bb) * k >> 15));
        s4 = sat(s3 + ((int64_t(s4) - s3) * k >> 15));
    }

    double tempo = 120.0;
    float masterVolume = 2.0f;

private:
    struct Event {
        int32_t time;
        uint8_t status, data1, data2;
    };
    struct NoteNode {
        int channel = -1, key = 0, velocity = 0;
        bool on = false, damperHeld = false;
        uint32_t order = 0;
    };

    void DecodeEvents(int t, bool all) noexcept;
    void Dispatch(const Event& e) noexcept;
    void NoteOn(int channel, int key, int velocity) noexcept;
    void NoteOff(int channel, int key) noexcept;
    // The voices of a released key (every key of the channel for -1): released, or held by the pedal.
    void KeyReleased(int channel, int key) noexcept;
    void Damper(int channel, bool on) noexcept;
    void NoteManager(int channel, int key, int velocity, bool on) noexcept;
    // Finds the lowest, highest and last of the channel's held keys, keeping the ones before.
    void HeldKeys(int channel) noexcept;
    // A mono channel after keys left: moves to the key its priority now picks, or releases.
    void MonoKeysLeft(int channel) noexcept;
    void AllocProg(int channel, int key, int velocity) noexcept;
    int AllocOne() noexcept;
    void SetVoice(int index, int channel, int key, int velocity, int oscillator, int32_t delay) noexcept;
    void ArmVoice(Voice& v, int channel, int key, int velocity, int oscillator, uint32_t tag, int32_t countdown,
                  const uint8_t* common, const uint8_t* osc) noexcept;
    void SetVoiceParams(Voice& v) noexcept;
    void FreeVoice(Voice& v) noexcept;
    void FastFade(Voice& v, int frames) noexcept;
    void ReleaseVoice(Voice& v) noexcept;
    void NoteOnLegato(int channel, int key) noexcept;
    void MonoChange(int channel, int velocity, bool wasHeld) noexcept;
    void SetProgram(int channel) noexcept;
    void ResetControllers(int channel) noexcept;
    void UpdateVoice(Voice& v) noexcept;
    void ControlUpdate(Voice& v) noexcept;
    void ComputeTargets(Voice& v, bool start) noexcept;
    void SetUpPortamento(Voice& v) noexcept;
    void LfoNoteOn(Voice& v, int n) noexcept;
    void LfoAdvance(Voice& v, int n) noexcept;
    int32_t LfoShape(Lfo& l, int waveform, bool newCycle) noexcept;
    void EnvStart(Envelope& e, const uint8_t* rec, int kind) noexcept;
    void EnvStep(Voice& v, Envelope& e, const uint8_t* rec, int kind) noexcept;
    void EnvSegment(Envelope& e, const uint8_t* rec, int kind, int segment) noexcept;
    void EnvRelease(Envelope& e, const uint8_t* rec, int kind) noexcept;
    void Render(int32_t& left, int32_t& right) noexcept;
    // Whether every voice in use only sounds (or waits for its key's release), so that the
    // voices can render one after another over a run of samples.
    bool RunsVoiceByVoice() const noexcept;
    // A sounding voice from sample `from` to `frames` into the run's sums, its control updates on
    // their samples; stops at the sample that frees it.
    void RunVoice(Voice& v, int from, int frames) noexcept;
    // The samples from a run's start that a voice can render in a group of eight (settled,
    // the filter open, no control update and no end reached), 0 when it cannot.
    int GroupSamples(const Voice& v, int frames) const noexcept;
    // Such voices eight at a time over their samples; from[i] is where voice i goes on.
    void RunGroups(int frames, int* from) noexcept;
    // Samples start to end, voice by voice, as sample by sample rendering gives them.
    void RenderRun(float* const* outputs, int start, int end) noexcept;
    uint32_t Random() noexcept;

    std::array<Channel, kChannels> channels_{};
    std::array<Voice, kVoices> voices_{};
    std::array<int, kVoices> freeList_{};
    int freeHead_ = 0, freeCount_ = 0;
    uint32_t ageCounter_ = 0;
    std::array<NoteNode, kNoteNodes> notes_{};
    uint32_t noteOrder_ = 0;
    std::array<Event, kEventCapacity> events_{};
    int eventRead_ = 0, eventWrite_ = 0, eventCount_ = 0;
    uint32_t random_ = 0x2545F491u;
    synth::SynthOutputStage output_;
    // A run's sums, and the voices it frees, put on the free list at its end in the order
    // sample by sample rendering frees them.
    static constexpr int kRun = 256;
    std::array<int64_t, kRun> runLeft_{}, runRight_{};
    struct DeferredFree {
        int sample, phase, voice;
    };
    std::array<DeferredFree, kVoices> deferred_{};
    int deferredCount_ = 0;
    bool deferFrees_ = false;
    int runSample_ = 0, runPhase_ = 0;
    // Whether settled voices render eight at a time (AVX2).
    bool avx2_ = false;
    // The groups' sums of each sample of a run, in the lanes' pairs (see RunGroups).
    alignas(32) int32_t groupSums_[kRun][8] = {};
    int groupSummed_ = 0;
    bool firstBlock_ = true;
};

} // namespace velmar::sorvik::plugin::fornel
