// The pattern sequencer: held loop keys (notes 28-35) play whole loops slice by slice on a
// MIDI clock of 24 ticks per quarter note, starting on the trigger quantum; latch keeps a
// released loop going, note 26 plays the note slot's loop once and note 27 stops. The clock
// is generated from the host tempo or arrives as sequencer event commands. What it plays
// goes to the loop engine as note messages (note 36 + slice, the slot as extra value).
//
// Render thread only, but for runningLoop(). The input ring, the held-key stack and the
// output list are sized once at construction and never grow.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "plugin/MidiMessage.h"

namespace Tessaro {

class SorvikRexEngine;

class SorvikRexPatternSequencer {
public:
    struct noteData {
        uint8_t note = 0;
        uint8_t velocity = 100;
    };
    static constexpr int kRingSize = 1024;
    static constexpr int kOutputCapacity = 1024;
    static constexpr int kClockCapacity = 512;
    static constexpr int kTicksPerQuarter = 480;
    static constexpr int kPpqPerClock = 640;

    SorvikRexPatternSequencer();

    // The engine whose loop records and time signatures the sequencer plays.
    void setEngine(SorvikRexEngine* engine) noexcept { engine_ = engine; }
    void setSampleRate(float rate) noexcept;
    void setTempo(float bpm) noexcept;
    void setTriggerMode(int mode) noexcept;
    int triggerMode() const noexcept { return triggerMode_; }
    void setNoteSlot(int slot) noexcept { noteSlot_ = slot & 7; }
    void setLatch(bool on) noexcept { latch_ = on; }
    bool latch() const noexcept { return latch_; }
    // True while the only held key is kept by the latch after its release.
    bool holdsLatchedLoop() const noexcept { return latchedIdle_ && keyCount_ > 0; }
    int playingLoop() const noexcept { return playingLoop_; }
    // The loop running after the last block, -1 when none: safe to read on any thread.
    int runningLoop() const noexcept { return runningLoop_.load(std::memory_order_relaxed); }

    // Internal clock: clock commands for the block's frames, into clocks() (carried over).
    void generatePPQMessages(int frames) noexcept;
    const std::vector<velmar::pelk::MidiMessage>& clocks() const noexcept { return clocks_; }
    // Buffers the block's messages and the generated clocks in time order, and removes
    // loop-key note-ons from the block list.
    void processEvents(std::vector<velmar::pelk::MidiMessage>* list) noexcept;
    void processSequencer(int frames) noexcept;
    void decodeEvents(int frame) noexcept;
    void handleNoteOn(int note, int velocity, int frame) noexcept;
    void handleNoteOff(int note, int velocity, int frame) noexcept;
    void processMidiClock(int frame) noexcept;
    void suspend() noexcept;

    const std::vector<velmar::pelk::MidiMessage>& output() const noexcept { return output_; }
    void clearOutput() noexcept { output_.clear(); }

    // For tests and the editor.
    int quantum() const noexcept { return quantum_; }
    int64_t clockCounter() const noexcept { return clockCounter_; }
    int heldKeys() const noexcept { return keyCount_; }
    bool playing() const noexcept { return playing_; }
    double samplesPerTick() const noexcept { return samplesPerTick_; }

private:
    struct Buffered {
        uint8_t status = 0, data1 = 0, data2 = 0;
        int32_t extra = 0;
        int64_t time = 0;
    };
    struct Loop; // a view of one slot's record for this block

    void store_(const velmar::pelk::MidiMessage& message) noexcept;
    void resetRing_() noexcept;
    void send_(uint8_t status, int note, int velocity, int loop, int frame) noexcept;
    void handleNoteTrigger(int loop, int index, noteData& data, int frame) noexcept;
    void recomputeQuantum_() noexcept;
    void recomputeClock_() noexcept;
    void pushKey_(int note, int velocity) noexcept;
    bool removeKey_(int note) noexcept;
    int keyVelocity_(int note) const noexcept;
    bool advance_(int sliceCount, int64_t cycleStart) noexcept;

    SorvikRexEngine* engine_ = nullptr;
    std::vector<velmar::pelk::MidiMessage> output_;
    std::vector<velmar::pelk::MidiMessage> clocks_;
    int triggerMode_ = 2;
    int playingLoop_ = 0;
    int nextLoop_ = 0;
    int currentSlice_ = 0;
    int oneShotSlice_ = 0;
    int alternateState_ = -1;
    int noteSlot_ = 0;
    int oneShotLoop_ = 0;
    noteData main_;
    noteData oneShot_;
    int startSlice_ = 0;
    int quantum_ = 24;
    int64_t startClock_ = -1;
    int64_t clockCounter_ = 0;
    int64_t cycleStart_ = 0;
    int64_t oneShotStart_ = 0;
    bool playing_ = false;
    std::atomic<int> runningLoop_{-1};
    bool oneShotPending_ = false;
    bool oneShotActive_ = false;
    bool latchedIdle_ = true;
    float sampleRate_ = 44100.0f;
    float tempo_ = 120.0f;
    bool latch_ = false;
    double nsPerTick_ = 0.0;
    double nsPerSample_ = 0.0;
    double samplesPerTick_ = 0.0;
    double ticksPerClock_ = 20.0;
    double accumulator_ = 0.0;
    // Held loop keys, newest last: low byte the note, high byte the velocity. A key
    // pressed again moves to the top, so at most the eight loop keys are held.
    std::array<uint16_t, 8> keys_{};
    int keyCount_ = 0;
    std::array<Buffered, kRingSize> ring_{};
    int writeIndex_ = 0;
    int readIndex_ = 0;
    int pending_ = 0;
};

} // namespace Tessaro
