// The loop player's processor: 713 parameters (eight loop-slot ids, the global
// parameters, 92 slices x 7 slice parameters, the loop latch), MIDI and parameter routing
// to the loop engine, and the editor's query and audition operations.
#pragma once

#include <any>
#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RexSampleLibrary.h"
#include "SorvikRexEngine.h"
#include "SorvikRexNotificationCenter.h"
#include "SorvikRexPatternSequencer.h"
#include "plugin/Generator.h"
#include "plugin/MidiMessage.h"

namespace velmar::sorvik::plugin::rex {

class RexPlugin : public velmar::pelk::Generator<float> {
public:
    // Set by a main-queue task of the factory hook; until then MIDI is dropped.
    static std::atomic<bool> DspActivity;

    explicit RexPlugin(float sampleRate = 44100.0f);
    ~RexPlugin() override;

    int numOutputs() override { return 2; }
    int numInputs() override { return 0; }
    void process2(velmar::pelk::ProcessDataStructure<float>& data) override;
    int getType() const override { return 0; }
    int getSubType() const override { return 0; }
    int numParameters() override { return 713; }
    void setParameter(int id, float value) override;
    float getParameter(int id) override;
    bool getParameterDescription(int id, velmar::pelk::ParameterDescription* description) override;
    std::string getParameterDisplay(int id) override;
    void setTempo(float bpm) override;
    void setSampleRate(float rate) override;
    void resume() override;
    void suspend() override;
    void getChunk(void**, unsigned long&) override {}
    void setChunk(void*, unsigned long) override {}
    void setIdParameter(int id, unsigned long long value) override;
    uint64_t getIdParameter(int id) override;
    int getProgram() override { return 0; }
    void setProgram(int) override {}
    int numPrograms() override { return 0; }
    velmar::pelk::SampleLibrary* getSampleLibrary() override { return library_.get(); }
    bool isThreadSafe() const override { return false; }
    // The loop-slot and slice parameters live in their id values: a plain value change
    // of one of them comes with the id value the control holds.
    bool carriesIdValue(int id) const override { return (id >= 0 && id <= 7) || (id >= 68 && id <= 711); }

    void processEvents(const std::vector<velmar::pelk::MidiMessage>& events, bool fromSequencer) noexcept;

    // The kernel's set-up hook: runs the loads deferred until now, then resumes.
    void resumeFromSetup();
    void setInternalClock(bool on) noexcept { internalClock_ = on; }
    bool internalClock() const noexcept { return internalClock_; }

    // ---- editor and browser, main thread ----
    void previewRexLoop(const std::string& path);
    void cancelRexLoopPreview();
    void getNoteMessagesFromLoop(std::vector<std::map<std::string, std::any>>& out, int loop, bool inOrder);
    void getSliceInfo(std::map<std::string, std::any>& out, int loop, int slice) const;
    int getCurrentNumSlices() const;
    int getNumSlicesForLoop(int loop) const;
    bool isLoopLoadedAtIndex(int loop) const;
    std::shared_ptr<const RexorvoPCMSample> getSampleAtIndex(int loop) const;
    std::map<std::string, std::any> getRexFileInfo(int loop) const;
    void setSliceParamSetterLoop(int loop);
    void getSliceParameterValues(int loop, int kind, float* out, int count) const;
    void getSliceParameterValues(int kind, float* out, int count) const;

    const std::string& instanceId() const { return instanceId_; }
    Tessaro::SorvikRexEngine& engine() { return *engine_; }
    Tessaro::SorvikRexPatternSequencer& sequencer() { return *sequencer_; }
    std::shared_ptr<Tessaro::SorvikRexNotificationCenter> notificationCenter() const { return centre_; }

private:
    std::unique_ptr<Tessaro::SorvikRexPatternSequencer> sequencer_;
    std::unique_ptr<Tessaro::SorvikRexEngine> engine_;
    std::string instanceId_;
    float sampleRate_ = 44100.0f;
    bool internalClock_ = false;
    std::unique_ptr<velmar::pelk::RexSampleLibrary> library_;
    std::shared_ptr<Tessaro::SorvikRexNotificationCenter> centre_;
    std::array<std::atomic<uint64_t>, 92> reverseIds_{};
    std::array<std::atomic<uint64_t>, 92> alternateIds_{};
};

} // namespace velmar::sorvik::plugin::rex
