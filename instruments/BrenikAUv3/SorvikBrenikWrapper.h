// The wave-sequence instrument's processor: what the runtime renders. It owns the engine
// object (BrenikCore with its host and tone generator), the VST-style shell over it, the
// guitar effect board after it and the rhythm-pattern list, and maps the runtime's 78 flat
// parameters onto them: rhythm pattern, joystick position (rhythm variation), the wave
// sequences' step range and ratio, master volume, the board, and pitch bend, modulation
// and damper as MIDI.
//
// Threads. process2 runs on the render thread. Calls that change the engine from any other
// thread (setParameter, selectPerformance, the performance-change work) are handed over:
// each parameter keeps its latest requested value in an atomic and a flag, and the render
// thread applies them, in index order, before its next sub-block; a performance chosen so
// loads there at once. Until the first process2 nothing renders, so such calls apply at
// once: the start-up program's pattern and step settings are in the engine (and in the
// editor's view of it) before any block.
//
// Rendering. The engine renders whole sub-blocks of 32 frames, counted from the first
// block, and the host hears each one during the next: a constant latency of 32 frames, so
// that the output does not depend on how the host cuts its calls. An event at a host frame
// belongs to the sub-block that frame falls in: MIDI (and bend, modulation and damper) at
// its own frame there, every other parameter change at the sub-block's start. A rhythm
// pattern that arrives with the block goes to the engine as its bank select and program
// change, which the engine loads at the end of the sub-block without allocating; rhythm
// parameters that came with it apply at the next sub-block, to the new performance. Before
// the first sub-block, with nothing sounded yet, it loads at once.
//
// The editor's notification is queued by the render thread in an atomic and posted by a main-loop timer,
// which also runs the engine's deferred main-thread work; the editor reads the published
// snapshot (BrenikEditorSnapshot.h) rather than engine memory.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "BrenikEditorSnapshot.h"
#include "engine/BrenikCore.h"
#include "nqt/BrenikNqtAudioPluginListener.h"
#include "plugin/Generator.h"
#include "synth/CentringGate.h"

class BrenikVst;
class BrenikEffectBoard;

namespace fnd {
class Timer;
}

namespace velmar::pelk {
class BrenikSampleLibrary;
}

namespace velmar::brenik {

class SorvikBrenikWrapper : public velmar::pelk::Generator<float>,
                            public BrenikHostListener,
                            public BrenikNqtAudioPluginListener {
public:
    static constexpr int kParameters = 78;
    static constexpr int kSubBlockFrames = 32;
    static constexpr int kVoices = 16;
    // The value a performance change gives every mix-envelope point: the mix's centre.
    static constexpr int kMixCentre = 0;
    static constexpr const char* kPerformanceDidChange = "BrenikHostEventPerformanceDidChange";
    static constexpr const char* kModifiedBankKey = "BrenikModifiedBank";
    static constexpr const char* kModifiedIndexKey = "BrenikModifiedIndex";
    static constexpr const char* kInstanceKey = "BrenikHostScreenTransitionInstance";

    // False until the main queue ran the block the kernel hook scheduled; until then the
    // host's MIDI is dropped (parameters still apply).
    static std::atomic<bool> DspActivity;
    // The block the kernel hook schedules on the main queue: sets DspActivity and loads the
    // waves of every processor built before it.
    static void ActivateDsp();

    explicit SorvikBrenikWrapper(float sampleRate = 44100.0f);
    ~SorvikBrenikWrapper() override;
    SorvikBrenikWrapper(const SorvikBrenikWrapper&) = delete;
    SorvikBrenikWrapper& operator=(const SorvikBrenikWrapper&) = delete;

    // --- velmar::pelk::Generator<float> ---
    int numOutputs() override { return 2; }
    int numInputs() override { return 0; }
    void process2(velmar::pelk::ProcessDataStructure<float>& data) override;
    int getType() const override { return 0; }
    int getSubType() const override { return 0; }
    int numParameters() override { return kParameters; }
    void setParameter(int index, float value) override;
    float getParameter(int index) override;
    bool getParameterDescription(int index, velmar::pelk::ParameterDescription* description) override;
    std::string getParameterDisplay(int index) override;
    void setTempo(float bpm) override;
    void setSampleRate(float) override {}
    void setMasterTune(float) override {}
    void resume() override;
    void suspend() override;
    void getChunk(void** data, unsigned long& size) override;
    void setChunk(void* data, unsigned long size) override;
    // A saved state's edit buffer: it comes back as it was saved (the global settings,
    // joystick, axis destinations and mix points included, no performance-change work) with
    // its waves; the state's rhythm pattern that follows then loads its performance as the
    // saved instance's program change did.
    void restoreChunk(void* data, unsigned long size) override;
    bool savesChunkWithHostState() const override { return true; }
    int getProgram() override { return 0; }
    void setProgram(int) override {}
    int numPrograms() override { return 0; }
    velmar::pelk::SampleLibrary* getSampleLibrary() override;
    bool isThreadSafe() const override { return false; }

    // --- BrenikHostListener ---
    void HostDidRefresh() override;
    void PerformanceDidChange(int bank, int index) override;
    void WaveSeqParameterDidChange(int part, int osc, int item) override;

    // --- the rhythm and step accessors of the editor ---
    float normalizeParameterValue(int value, int index);
    int scaleNormalizedParameterValue(float x, int index);
    static int ParamIndexConversionToEffects(int index) noexcept;
    int getNumOfValidOscs();
    int getCurrentRhythmVariation();
    int getNumSteps(int osc);
    std::shared_ptr<const std::vector<int32_t>> getStepSamplePtr(int step, float& rate, int osc);
    int getStepDuration(int step, int osc);
    void getCurrentStepArray(std::vector<int>& out, int ignored, int osc);
    // Main thread: the published state and the step waves of part 0.
    const BrenikEditorSnapshot& editorSnapshot() const noexcept { return snapshot_; }
    BrenikStepSample stepSample(int osc, int step);

    // Main thread: selects a performance; applied by the render thread before its next block
    // (at once on the render thread).
    void selectPerformance(int bank, int index);

    void checkData();
    void ReadBank();
    static void setNeedToCheckBrenikInstall(bool need) noexcept;
    static bool getNeedToCheckBrenikInstall() noexcept;

    BrenikCore* core() noexcept { return core_.get(); }
    BrenikVst* vst() noexcept { return vst_.get(); }
    BrenikEffectBoard* effectBoard() noexcept { return effectBoard_.get(); }
    const std::string& instanceId() const noexcept { return instanceId_; }
    bool pendingWaveLoad() const noexcept { return pendingWaveLoad_.load(std::memory_order_acquire); }

    // Main thread: posts what the render thread queued and runs the engine's deferred work
    // (the main-loop timer does this every 20 ms).
    void serviceMainThread();
    // Blocks until the PCM blocks the current performance asked for are loaded.
    void waitForWaves();

private:
    // An event of the sub-block being collected: a parameter change (index >= 0) or a
    // short MIDI message (index -1), at its frame within the sub-block.
    struct Event {
        int32_t index = -1;
        float value = 0.0f;
        int frame = 0;
        uint8_t bytes[3] = {};
        int length = 0;
    };
    static constexpr size_t kMaxEvents = 1024;

    bool onRenderThread_() const noexcept;
    // Other threads: applies the call at once and returns true while no process2 has run.
    template <class Apply> bool applyBeforeRendering_(Apply&& apply);
    void applyParameter_(int index, float value);
    void applyOrDefer_(int index, float value);
    void applyHandedOver_();
    float engineParameter_(int index);
    float handedOverValue_(int index, float value);
    void sendShortMessage_(uint8_t status, uint8_t data1, uint8_t data2, int deltaFrames, int length = 3);
    void sendControllerMidi_(int index, float value, int deltaFrames);
    void collect_(const Event& event);
    void renderSubBlock_(bool offline);
    void publishSnapshot_();
    void refreshStepTables_();
    void refreshStepSamples_();
    void queueNotification_(int bank, int index);
    void postNotification_(int bank, int index);
    int maximum_(int index);
    void loadPendingWaves_();

    float sampleRate_ = 44100.0f;
    std::unique_ptr<BrenikCore> core_;
    std::unique_ptr<BrenikVst> vst_;
    std::unique_ptr<BrenikEffectBoard> effectBoard_;
    // The engine's two output pairs for one sub-block (main left, main right, aux left, aux
    // right), and the board's output the host hears during the next sub-block.
    std::array<std::array<float, kSubBlockFrames>, 4> buffers_{};
    std::array<std::array<float, kSubBlockFrames>, 2> heard_{};
    // After the board: no offset, and exact zeros once the sound (the delay and reverb
    // tails included) has died away.
    velmar::sorvik::plugin::synth::CentringGate outputGate_;
    std::unique_ptr<velmar::pelk::BrenikSampleLibrary> sampleLibrary_;
    std::string instanceId_;
    std::atomic<bool> pendingWaveLoad_{false};

    // Frames of the sub-block being collected (and of the one being heard).
    int phase_ = 0;
    // Set while process2 renders sub-blocks: performance selections go through the engine.
    bool renderingSubBlocks_ = false;
    // Set once the engine rendered its first sub-block.
    bool renderedSubBlock_ = false;
    // Set while the values handed over from other threads apply: a performance they choose
    // loads at once.
    bool handingOver_ = false;
    // A performance change went to the engine in this sub-block; rhythm parameters 1..5 that
    // came with it wait in deferred_ for the next sub-block.
    bool loadRequested_ = false;
    std::array<float, 6> deferred_{};
    uint32_t deferredMask_ = 0;
    // The events of the sub-block being collected, in arrival order; sized at construction.
    std::vector<Event> events_;
    // The MIDI of a sub-block that asked for a performance load, played in the next one.
    std::vector<Event> heldMidi_;

    // Values handed over from other threads: the latest per index and a flag per index.
    std::array<std::atomic<float>, kParameters> handedValues_{};
    std::array<std::atomic<uint64_t>, 2> handedFlags_{};
    std::atomic<int32_t> handedSelection_{-1};
    // Set by the first process2, under startupMutex_ (which a start-up call holds while it
    // applies, recursively: a performance it selects moves the joystick); the render thread
    // takes the lock that once.
    std::atomic<bool> started_{false};
    // The last bend, modulation and damper values sent, read back as such: a program or a
    // saved state holds the bend at rest (8192 of 16383, the value that sends 0), not at its
    // bottom, and brings back what was played.
    std::array<std::atomic<float>, 3> gestures_{8192.0f / 16383.0f, 0.0f, 0.0f};
    // Set while a saved edit buffer is restored.
    bool restoringChunk_ = false;
    // After a restore, the pattern of the restored performance (-1 for none): the first
    // pattern value that follows, the state's own, loads it again only when it names another.
    std::atomic<int> restoredPattern_{-1};
    std::recursive_mutex startupMutex_;

    std::atomic<uint64_t> pendingNotification_{0};
    std::atomic<bool> stepsDirty_{true};
    BrenikEditorSnapshot snapshot_;
    int publishedPerformance_ = -1; // render thread: bank << 8 | index of the name published
    // Main thread: the step waves of the step tables of generation stepSamplesGeneration_.
    std::array<std::vector<BrenikStepSample>, BrenikEditorSnapshot::kOscillators> stepSamples_;
    uint32_t stepSamplesGeneration_ = ~0u;
    bool stepSamplesComplete_ = false; // every step had its wave when last read
    std::shared_ptr<fnd::Timer> timer_;
};

} // namespace velmar::brenik
