#pragma once

// The lane drum engine of the Cadrix and Eltrum drum machines: lanes of drum samples played
// by eight voices into a dry and an insert-effect bus pair, the effect pair through one
// insert-effect slot, both through the master stage, out as float. All audio inside is int32
// on a 16-bit scale at 44,100 Hz.

#include "effects/CadrixMultiEffector.h"
#include "plugin/synth/vstxsynth/CadrixSerializer.h"
#include "plugin/synth/vstxsynth/DrumPCMROM.h"
#include "plugin/synth/vstxsynth/GlobalParameterDispatcher.h"
#include "plugin/synth/vstxsynth/GlobalSaveParameterDispatcher.h"
#include "plugin/synth/vstxsynth/LaneManager.h"
#include "plugin/synth/vstxsynth/Q53710DrumParameterInfo.h"
#include "plugin/synth/vstxsynth/Q53710DrumSorvikDomainData.h"
#include "plugin/synth/vstxsynth/ReadParameterDispatcher.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmar::sorvik::plugin::cadrix {

class SorvikDrumKit {
public:
    static constexpr int kMaxFrames = 2048;
    static constexpr int kBusCount = 4;
    static constexpr int kTableSlots = 35;
    static constexpr int kEffectSlot = 16;
    static constexpr int kMasterSlot = 17;
    static constexpr int kGlobalSlot = 18;
    static constexpr int kFirstLevelSlot = 19;

    // The rate is not used: the engine always runs at 44,100 Hz. Lane n loads drum sample n.
    SorvikDrumKit(float sampleRate, Q53710DrumSorvikClassDomainData* classDomainData, int laneCount,
                  unsigned long framesPerLane);
    // The same with the effect slot built over the effects the maker creates.
    SorvikDrumKit(float sampleRate, Q53710DrumSorvikClassDomainData* classDomainData, int laneCount,
                  unsigned long framesPerLane, const effects::CadrixMultiEffector::EffectMaker& effectMaker);
    ~SorvikDrumKit();
    SorvikDrumKit(const SorvikDrumKit&) = delete;
    SorvikDrumKit& operator=(const SorvikDrumKit&) = delete;

    // Renders into outputs[0] (left) and outputs[1] (right); a longer call is cut into
    // pieces of 2,048 frames. The inputs are not read.
    void processReplacing(float** inputs, float** outputs, int frames) noexcept;
    void keyOn(int note, int velocity) noexcept;
    void keyOff(int note, int velocity) noexcept;
    void resume() noexcept;
    void suspend() noexcept;
    void seqStarted() noexcept;
    void seqRegionChanged() noexcept;

    // Slot n of the parameter table, or null (id = slot * 16 + index).
    IParameter* parameterTable(int slot) const noexcept;

    LaneManager& laneManager() noexcept { return *laneManager_; }
    Q53710DrumSorvikDomainData& domainData() noexcept { return *domainData_; }
    effects::CadrixMultiEffector& effector() noexcept { return *effector_; }
    GlobalSaveParameterDispatcher& masterStage() noexcept { return *master_; }
    int laneCount() const noexcept { return laneCount_; }

    // Programs and chunk: the kit's program store (made last, over the kit's defaults).
    CadrixSerializer& programs() noexcept { return *programs_; }
    int32_t getChunk(void** data, bool isPreset) { return programs_->getChunk(data, isPreset); }
    int32_t setChunk(void* data, int32_t size, bool isPreset) {
        return programs_->setChunk(data, size, isPreset);
    }
    int32_t getProgram() const noexcept { return programs_->getProgram(); }
    void setProgram(int32_t program) { programs_->setProgram(program); }
    void writeProgram(int32_t program) { programs_->writeProgram(program); }
    void swapProgram(int32_t a, int32_t b) { programs_->swapProgram(a, b); }
    std::string getProgramName(int32_t program) const { return programs_->getProgramName(program); }
    std::string getProgramName() const { return programs_->getProgramName(); }
    void setProgramName(const std::string& name) { programs_->setProgramName(name); }
    void initializeEditBuffer() { programs_->initializeEditBuffer(); }

private:
    void processPiece_(float* left, float* right, int frames) noexcept;

    Q53710DrumSorvikClassDomainData* classDomainData_;
    std::unique_ptr<Q53710DrumSorvikDomainData> domainData_;
    float rate_ = 44100.0f;
    int laneCount_;
    std::unique_ptr<LaneManager> laneManager_;
    std::vector<std::unique_ptr<Q53710DrumParameterInfo>> lanes_;
    std::array<LaneManager::Accessor, LaneManager::kVoices> accessors_{};
    std::unique_ptr<effects::CadrixMultiEffector> effector_;
    IParameter* effectParameters_ = nullptr;
    std::array<IParameter*, kTableSlots> table_{};
    std::vector<int32_t> work_;
    int32_t* buses_[kBusCount] = {};
    std::vector<int16_t> effectBuffer_;
    int16_t* effectBuses_[kBusCount] = {};
    std::unique_ptr<GlobalSaveParameterDispatcher> master_;
    std::vector<std::unique_ptr<ReadParameterDispatcher>> levels_;
    std::unique_ptr<GlobalParameterDispatcher> global_;
    std::unique_ptr<CadrixSerializer> programs_;
};

} // namespace velmar::sorvik::plugin::cadrix
