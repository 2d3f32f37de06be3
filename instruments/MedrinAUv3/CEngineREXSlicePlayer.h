// The slice player: turns slice triggers into voices, each playing one slice with its own
// pitch, resonant filter, two envelopes, pan and level, and mixes them into one stereo
// block of 64 frames. Its sound parameters are the CEngineGlobalParameters it derives
// from; control work runs once per 64 frames and once per 512 frames. Render-thread only;
// nothing here allocates or locks.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "CDLLREXLoopInfo.h"
#include "CEngineGlobalParameters.h"
#include "CEngineREXSlicePlayerVoice.h"
#include "NSDSPTableTools.h"

class CEngineREXSlicePlayer : public CEngineGlobalParameters {
public:
    static constexpr int kVoices = 32;
    static constexpr int kBlock = 64;

    CEngineREXSlicePlayer(int channels, VEngineDSPTables& tables, RexRandomState& random);

    CEngineGlobalParameters& GetGlobalParameters() noexcept { return *this; }

    // Channel is the loop slot; `settings` the slot's slice settings table.
    CEngineREXSlicePlayerVoice* TriggerVoice(int channel, const CDLLREXLoopInfo* loop,
                                             const SliceSettingsTable& settings, int sliceIndex,
                                             unsigned char velocity, int delay) noexcept;
    void TagVoice(CEngineREXSlicePlayerVoice* voice, unsigned char tag) noexcept;
    // Renders one 64-frame block into rows[0] (left) and rows[1] (right).
    bool Render(float* const rows[2], unsigned long frames, int blockIndex) noexcept;
    void Clock() noexcept;
    void SetLfoPpq(unsigned int ticks) noexcept;
    void StopAllVoices() noexcept;
    void ReleaseAllVoices(bool sustain) noexcept;
    void ReleaseSustainedVoices() noexcept;
    void ReleaseOldestVoiceWithTag(unsigned char tag, bool sustain) noexcept;
    void ReleaseAllVoicesOnChannel(int channel, bool sustain) noexcept;

    // State for tests and the engine.
    const CEngineREXSlicePlayerVoice& Voice(int i) const noexcept { return voices_[size_t(i)]; }
    CEngineREXSlicePlayerVoice& Voice(int i) noexcept { return voices_[size_t(i)]; }
    uint16_t VoiceCount() const noexcept { return voiceCount_; }
    uint16_t SlotCount() const noexcept { return slotCount_; }
    float LfoValue() const noexcept { return lfoValue_; }
    float SmoothedBend() const noexcept { return smoothedBend_; }
    CLFO& Lfo() noexcept { return lfo_; }

    CEngineREXSlicePlayerVoice* AllocateVoice() noexcept;
    void VoiceOn(CEngineREXSlicePlayerVoice& voice, const CDLLREXLoopInfo* loop,
                 const SliceSettingsTable& settings, int sliceIndex, int delay) noexcept;
    void MakeVoiceRainyDayVoice(CEngineREXSlicePlayerVoice& source) noexcept;
    void ReleaseVoicesExceedingPolyphony(unsigned short count) noexcept;
    void RenderGlobalFS64() noexcept;
    void RenderGlobalFS512() noexcept;
    void RenderVoiceFS512(CEngineREXSlicePlayerVoice& voice) noexcept;
    void RenderVoiceSamples(float* const rows[2], unsigned long frames, CEngineREXSlicePlayerVoice& voice,
                            int groups) noexcept;
    const float* ReadVoiceSamples(CEngineREXSlicePlayerVoice& voice, float* buffer, int groups, int increment,
                                  int channels) noexcept;

private:
    void releaseOrSustain_(CEngineREXSlicePlayerVoice& voice, bool sustain) noexcept;

    std::array<CEngineREXSlicePlayerVoice, kVoices> voices_{};
    uint16_t voiceCount_ = 16;
    uint16_t slotCount_ = 16;
    uint32_t allocationCounter_ = 0;
    bool active_ = false;
    VEngineDSPTables& tables_;
    RexRandomState& random_;
    float bendTarget_ = 0.0f;
    float smoothedBend_ = 0.0f;
    CLFO lfo_;
    bool lfoSynced_ = false;
    float lfoValue_ = 0.000001f;
    int32_t lastFilterMode_ = kFilterLPF12;
    float bendInput_ = 0.01f;
    float bendFeedback_ = 0.99f;
};
