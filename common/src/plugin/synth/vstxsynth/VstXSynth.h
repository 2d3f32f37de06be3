#pragma once

// The instrument object of the lane drum machines: owns the drum data and the kit, gives the
// kit a flat space of 560 parameter ids (16 per table slot), turns MIDI into key, program and
// sequencer calls and forwards rendering, programs and chunks to the kit.

#include "plugin/synth/vstxsynth/DrumPCMROM.h"
#include "plugin/synth/vstxsynth/SorvikDrumKit.h"
#include "vst/AudioEffectX.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace velmar::sorvik::plugin::cadrix {

class VstXSynth : public AudioEffectX {
public:
    static constexpr int kNumIds = 560;
    static constexpr int kGroupSize = 16;
    static constexpr int kGlobalBase = 288;
    static constexpr int kPrograms = 128;

    struct paramDesc {
        char name[32] = {};
        float minimum = 0.0f;
        float maximum = 0.0f;
        float defaultValue = 0.0f; // normalised
        float step = 0.0f;         // normalised
    };

    // The variant number is accepted and not used. The kit is built on the folder's drum data
    // and its current program applied, so a new instrument sounds at once.
    VstXSynth(audioMasterCallback callback, int variant, int laneCount, const std::string& folder,
              unsigned long framesPerLane);
    ~VstXSynth() override;

    void setParameter(int32_t id, float value) override;
    void setGlobalParameter(int32_t index, float value);
    float getParameter(int32_t id) override;
    float getStatus(int32_t id) { return getParameter(id); }
    std::string GetParameterDisplay(int32_t id);
    void getParameterDisplay(int32_t id, char* text) override;
    void getParameterLabel(int32_t id, char* label) override;
    void getParameterName(int32_t id, char* text) override;
    bool GetParameterDescription(int32_t id, paramDesc& description);
    int32_t GetNumProgParamStatic() const noexcept { return kit_ ? kNumIds : -1; }

    int32_t processEvents(VstEvents* events) override;
    void processReplacing(float** inputs, float** outputs, int32_t frames) override;
    void resume() override;
    void suspend() override;

    int32_t getProgram() override;
    void setProgram(int32_t program) override;
    void writeProgram(int32_t program);
    void swapProgram(int32_t a, int32_t b);
    std::string getProgramName(int32_t program);
    std::string getProgramName();
    void setProgramName(const std::string& name);
    void setProgramName(char*) override {}
    void getProgramName(char*) override {}
    void initializeEditBuffer();
    int32_t getChunk(void** data, bool isPreset = false) override;
    int32_t setChunk(void* data, int32_t size, bool isPreset = false) override;

    bool getEffectName(char* name) override;
    bool getProductString(char* text) override;
    bool getVendorString(char* text) override;
    int32_t getVendorVersion() override { return 1000; }
    int32_t canDo(char* text) override;
    int32_t getNumMidiInputChannels() const noexcept { return 1; }
    int32_t getNumMidiOutputChannels() const noexcept { return 0; }
    bool getOutputProperties(int32_t index, VstPinProperties* properties) override;
    bool getProgramNameIndexed(int32_t, int32_t, char*) override { return false; }
    bool hasMidiProgramsChanged(int32_t) const noexcept { return false; }

    // The channel programs' General MIDI names and categories.
    struct MidiProgramName {
        int32_t thisProgramIndex = 0;
        char name[64] = {};
        int32_t parentCategoryIndex = 0;
    };
    struct MidiProgramCategory {
        int32_t thisCategoryIndex = 0;
        char name[64] = {};
    };
    static constexpr int kCategoryCount = 17;
    static const std::array<int, 16> kCategoryStarts;
    static const std::array<const char*, kCategoryCount> kCategoryNames;
    int32_t getMidiProgramName(int32_t channel, MidiProgramName* record) const;
    int32_t getCurrentMidiProgram(int32_t channel, MidiProgramName* record) const;
    int32_t getMidiProgramCategory(int32_t channel, MidiProgramCategory* record) const;
    bool getMidiKeyName(int32_t, char* name) const;

    SorvikDrumKit* kit() noexcept { return kit_.get(); }

private:
    // The table and its description for a valid id, else null.
    IParameter* table_(int32_t id, const IParameter::ParameterDescription** description);

    std::unique_ptr<DrumPCMROM> rom_;
    std::unique_ptr<SorvikDrumKit> kit_;
    std::array<int32_t, 16> channelPrograms_{};
};

} // namespace velmar::sorvik::plugin::cadrix
