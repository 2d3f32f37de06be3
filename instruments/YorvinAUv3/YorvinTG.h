#pragma once

// The Yorvin tone generator: 128 voices, each one PCM oscillator playing the multisound
// chosen by "VCO 1 PCM", then an amplitude ramp, a drive-and-clip stage and an output
// gain that follows (velocity x amplitude envelope) squared; no filter, no panning. Two
// MGs, the VCF EG (a modulation source only), the VCA EG and the eight virtual patches
// modulate pitch, level, envelope times and MG speeds.
//
// It keeps the skeleton's note handling (note manager, voice allocation and stealing,
// key-assign modes, arpeggiator, hold, globals, user scales, patch routing, event queue,
// tempo clocks, block loop) and brings its own voice store, voice start, voice update,
// kernels and multisounds. Every multisound is loaded when the tone generator is made;
// a "VCO 1 PCM" change on the render thread only points at loaded data.

#include <bit>
#include <memory>

#include "PalvioAUv3/PalvioTG.h"
#include "YorvinAUv3/CommonVoiceParam.h"
#include "YorvinAUv3/YorvinKernels.h"
#include "YorvinAUv3/YorvinMultiSoundSet.h"
#include "synth/SoftClipOutputStage.h"

namespace velmar::sorvik::plugin::yorvin {

using components::common_voice_param::COMMON_VOICE_PARAM;

class YorvinTG : public palvio::PalvioTG {
public:
    static constexpr const char* kMultiSoundName = "Yorvin";

    // The multisounds of the main bundle's "Yorvin_*.bin.mod" files, or of the given files.
    YorvinTG();
    explicit YorvinTG(const MultiSoundPaths& paths);
    ~YorvinTG() override;

    // Program parameters take effect at once (none is ramped).
    float SetProgParameter(int index, float value, bool useDefault) noexcept;
    void SetSampleRate(float rate);
    void Setup() noexcept override;
    float getArpeggiatorRange(float v) const noexcept override;
    float GetMgLedStatus(int mg) const noexcept { return mg == 0 ? GetMg1LedStatus() : GetMg2LedStatus(); }

    // A sequencer event command (status 0xF4): info 3 restarts the MG and arpeggiator
    // clocks at the offset, any other info changes nothing here.
    void CustomEvents(int status, const unsigned char* data, int length, int offset) noexcept;

    void NoteOn(int note, int velocity) noexcept override;
    // The note start of the tone generators that share this one's: velocity 0 is a note-off
    // and nothing more; any other velocity starts the note as the skeleton does.
    static void StartNote(palvio::PalvioTG& tg, int note, int velocity) noexcept;

    void SetVoice(VoiceList::Node* node, int restart, int vcoMask) noexcept override;
    void SetVoice(int voice, int note, int velocity, int panSlot, float detune, int restart,
                  int vcoMask) noexcept override;
    void UpdateVoice(int voice, int mode) noexcept override;
    void UpdateMG(int voice, int mg) noexcept;
    void UpdateCommonMG(int mg) noexcept;

    void PostProcessReplacing(const float* const* inputs, float* const* outputs, int frames) noexcept override;

    void VerifyPCM() override;
    void LoadMultiSound(int index, int osc) noexcept override;
    int GetMultiSoundCount() const noexcept override {
        return sounds_ ? sounds_->GetMultiSoundSourceCount() : 0;
    }
    const YorvinMultiSoundSet* MultiSounds() const noexcept { return sounds_.get(); }
    // The source "VCO 1 PCM" selects; -1 with no source.
    int CurrentSource() const noexcept { return source_; }

    // State seen by the instrument and by tests.
    const COMMON_VOICE_PARAM& Group(int group) const noexcept { return groups_[group % kVoiceGroups]; }
    bool UsesVectorKernels() const noexcept { return kernels_.vector; }

protected:
    void ExecuteEvent_(const synth::MIDI_EVENT& event) noexcept override;
    void RenderVoices_(float& left, float& right) noexcept override;
    void StartLane_(int voice, int note, int velocity, int panSlot, float detune, int restart,
                    int vcoMask) noexcept override;
    void ReleaseLane_(int voice) noexcept override;
    void CutLane_(int voice) noexcept override;
    bool LaneSounding_(int voice) const noexcept override {
        return (groups_[voice / kLanes].activeMask & (1u << (voice % kLanes))) != 0;
    }
    // Makes `buffer` (loaded by a derived tone generator, living as long as it does) the
    // one new voices play, as source `source`; null silences new voices.
    void SelectBuffer_(int source, const multisound::MultiSoundBuffer* buffer) noexcept {
        source_ = source;
        buffer_ = buffer;
    }

private:
    void Construct_(const MultiSoundPaths& paths);
    void TickLane_(int voice, int samples) noexcept;
    void EndVoice_(COMMON_VOICE_PARAM& group, int lane, int voice) noexcept;

    // The first group from `from` on that may have an active lane; kVoiceGroups when none.
    int NextSoundingGroup_(int from) const noexcept {
        const uint32_t rest = from < kVoiceGroups ? soundingGroups_ & (~0u << from) : 0u;
        return rest != 0 ? std::countr_zero(rest) : kVoiceGroups;
    }

    std::unique_ptr<COMMON_VOICE_PARAM[]> groups_;
    COMMON_VOICE_PARAM* groupPointers_[kVoiceGroups] = {};
    // Bit g is set while group g may have an active lane: set as a lane of it starts,
    // cleared when its last lane ends. The control pass and the kernels visit only these
    // groups, in ascending order, so an idle pool costs nothing per sample.
    uint32_t soundingGroups_ = 0;
    COMMON_VOICE_PARAM* soundingPointers_[kVoiceGroups] = {};
    YorvinKernels::Table kernels_;
    std::shared_ptr<const YorvinMultiSoundSet> sounds_;
    MultiSoundPaths paths_;
    int source_ = -1;
    const multisound::MultiSoundBuffer* buffer_ = nullptr; // buffer 0 of the selected source
    // Semitones that bring samples recorded at 44100 Hz to pitch at another engine rate.
    float rateOffset_ = 0.0f;
};

} // namespace velmar::sorvik::plugin::yorvin
