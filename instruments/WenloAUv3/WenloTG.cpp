#include "WenloAUv3/WenloTG.h"

#include <algorithm>
#include <climits>

#include "WenloAUv3/WenloKernels.h"
#include "plugin/DenormalFrame.h"

namespace velmar::sorvik::plugin::wenlo {

namespace {

using palvio::PalvioChordMemory;
using palvio::PalvioModSlots;

constexpr int kVcoModulationRow = 36;
constexpr int kVcoModTypeRow = 37;
constexpr int kVcoModModeRow = 38;
constexpr int kKeyAssignModeRow = 58;
constexpr int kKeyAssignHoldRow = 59;
constexpr int kTotalVoicesRow = 88;
constexpr int kUnisonVoicesRow = 89;
constexpr int kMasterVolumeRow = 96;
constexpr int kFilterTypeRow = 101;
constexpr int kModeChordMemory = 0;
constexpr int kModeUnison = 1;
constexpr int kModePoly = 3;
constexpr float kCutoffStart = 0.001167173f;

} // namespace

WenloTG::WenloTG() {
    // The vector table holds, slot by slot, kernels that play as the portable mode kernels,
    // so every oscillator mode sounds the same on every processor.
    for (int slot = 0; slot < kVcoModeSlots; ++slot)
        vcoKernels_[slot] = WenloKernels::OscillatorKernelFor(vectorType_, slot);
    voiceKernel_ = WenloKernels::VoiceKernelFor(vectorType_);
    postProcess_ = synth::SoftClipOutputStage::ReplacingFor(vectorType_);
    currentVcoKernel_ = 0;
    for (int g = 0; g < kVoiceGroups; ++g)
        for (auto& phases : voiceGroups_[g].vcoPhase)
            std::fill(std::begin(phases), std::end(phases), 0);
}

float WenloTG::DepthFactor(int32_t carrierIncrement) noexcept {
    return std::min(float(carrierIncrement) * 2.9802322387695312e-8f, 0.5f); // x 2^-25
}

bool WenloTG::VpmOn_() const noexcept {
    return ProgSwitch_(kVcoModulationRow) && progParams_[kVcoModTypeRow].intValue == kModTypeVPM;
}

// Render.

void WenloTG::ProcessReplacing(const float* const* /*inputs*/, float* const* outputs, int frames) noexcept {
    if (outputs == nullptr || outputs[0] == nullptr || outputs[1] == nullptr || frames <= 0)
        return;

    // 1. Oscillator mode: the slot of "VCO Mod Type" and "VCO Mod Mode" (DOUBLE, SINGLE);
    // a type outside the table keeps the slot in use.
    if (!ProgSwitch_(kVcoModulationRow)) {
        currentVcoKernel_ = 0;
    } else {
        static constexpr int kSlots[4][2] = {{1, 4}, {2, 5}, {3, 6}, {8, 7}};
        const int type = progParams_[kVcoModTypeRow].intValue;
        if (type >= 0 && type < 4)
            currentVcoKernel_ = kSlots[type][progParams_[kVcoModModeRow].intValue != 0 ? 1 : 0];
    }

    // 2-3. Voice counts and key assign mode; a change drops the sounding voices.
    const int total = progParams_[kTotalVoicesRow].intValue;
    const int unison = progParams_[kUnisonVoicesRow].intValue;
    if (total != requestedTotal_ || unison != requestedUnison_) {
        requestedTotal_ = total;
        requestedUnison_ = unison;
        ApplyVoiceCounts_();
    }
    const int mode = progParams_[kKeyAssignModeRow].intValue;
    if (mode != keyAssignMode_) {
        // Going from "POLY" to "CHORD MEMORY" with keys down records them as the chord.
        if (keyAssignMode_ == kModePoly && mode == kModeChordMemory && !keyList_.empty())
            SetChordMemoryData();
        keyAssignMode_ = mode;
        ApplyVoiceCounts_();
    }

    // 4-6. Arpeggiator switch, hold, virtual patches.
    CheckArpSwitch();
    const int hold = progParams_[kKeyAssignHoldRow].intValue;
    if (hold != hold_) {
        hold_ = hold;
        if (hold == 0 && damper_ == 0) {
            HoldOffNoteManager();
            HoldOff();
        }
    }
    CheckExtModSrcDest();
    PrepareKernelContext_();
    const ostin::core::math::DenormalFrame denormals(false);

    // 7. Tempo clocks of the common MGs.
    clock1_.SetPeriod(sampleRateFloat_, progParams_[47].value, progParams_[48].value);
    clock2_.SetPeriod(sampleRateFloat_, progParams_[53].value, progParams_[54].value);

    // 8. Each sample's events and control pass, the kernels in runs between them.
    RenderSamples_(outputs[0], outputs[1], frames);
    // Events stamped beyond the block are due now rather than never.
    DecodeEvents(INT_MAX);
    // The phase-modulated oscillators leave an offset of about 0.04 per voice: the output
    // loses it before the effects.
    dcBlocker_.Process(outputs, frames);
}

void WenloTG::ApplyVoiceCounts_() noexcept {
    totalVoices_ = std::clamp(requestedTotal_, 1, kVoices);
    if (totalVoices_ <= requestedUnison_) {
        unisonVoices_ = totalVoices_;
        notes_ = 1;
    } else {
        unisonVoices_ = std::max(requestedUnison_, 1);
        notes_ = keyAssignMode_ == kModeUnison ? 1 : totalVoices_ / unisonVoices_;
    }
    voicesInUse_ = unisonVoices_ * notes_;
    voiceGroupsInUse_ = (voicesInUse_ + kLanes - 1) / kLanes;
    ResetVoiceList();
    Setup();
}

// 4 x "Master Volume" (0 while muted), reached by the output stage's ramp, then the
// saturating output kernel.
void WenloTG::PostProcessReplacing(const float* const* inputs, float* const* outputs, int frames) noexcept {
    if (inputs == nullptr || outputs == nullptr || frames <= 0)
        return;
    output_.Process(inputs, outputs, frames, 4.0f * progParams_[kMasterVolumeRow].value, postProcess_);
}

void WenloTG::NoteOn(int note, int velocity) noexcept {
    if (velocity == 0) {
        NoteOff(note);
        return;
    }
    HespaTG::NoteOn(note, velocity);
}

// Chord memory.

bool WenloTG::SetChordMemory(const char* memory) noexcept {
    if (memory == nullptr)
        return false;
    chordMemory_.Load(memory);
    return true;
}

void WenloTG::SetChordMemoryData() noexcept {
    if (keyList_.empty())
        return;
    char memory[PalvioChordMemory::kKeys] = {};
    for (const KeyList::Node* node = keyList_.head(); node != nullptr; node = node->next)
        if (node->data.note >= 0 && node->data.note < PalvioChordMemory::kKeys)
            memory[node->data.note] = char(node->data.velocity);
    SetChordMemory(memory);
}

// Voice start: the retrigger branch of SetVoice parks a note on a sounding lane and the
// control update restarts it here once the lane is silent.

void WenloTG::StartLane_(int voice, int note, int velocity, int unisonSide, float unisonOffset, int start,
                         int vcoMask) noexcept {
    VOICE_PARAM& group = voiceGroups_[voice / kLanes];
    const int lane = voice % kLanes;
    GateLane_(voice, note, velocity, unisonSide, unisonOffset);

    // Every VPM note starts its pairs from phase 0, so it starts with the same wave.
    const float pitch = float(note) + TuningOffset(note);
    const bool vpm = VpmOn_();
    for (int k = 0; k < kVcos; ++k) {
        if ((vcoMask & (1 << k)) == 0)
            continue;
        group.vcoOn[k][lane] = -1;
        group.pitchTarget[k][lane] = pitch;
        if (start != 0)
            group.glideFrom[k][lane] = float(glideOriginNote_);
        if (vpm)
            group.vcoPhase[k][lane] = 0;
    }

    if (start != 0) {
        // The first voice of the playing list follows the common MGs (restarted by key
        // sync); the others copy its MG phases, values and flags.
        const bool isHead = FollowFirstVoiceMgs_(
            voiceGroups_.get(), group, voice,
            [&](int mg) { (mg == 1 ? group.mg1ShUpdate : group.mg2ShUpdate)[lane] = 1; },
            [&](const VOICE_PARAM& h, int hl) {
                group.mg1Held[lane] = h.mg1Held[hl];
                group.mg2Held[lane] = h.mg2Held[hl];
                group.mg1ShUpdate[lane] = h.mg1ShUpdate[hl];
                group.mg2ShUpdate[lane] = h.mg2ShUpdate[hl];
            });

        // Filter states cleared, the coefficients preset for the filter type.
        ResetLaneFilter_(group, lane);
        // The voice's control clock (and, for the first voice, the common one) ticks now.
        group.egCounter[lane] = sampleRate_;
        if (isHead)
            commonControlCounter_ = sampleRate_;
    }

    UpdateMG1(voice);
    UpdateMG2(voice);
    UpdateVoice(voice, start != 0 ? 1 : 0);
}

} // namespace velmar::sorvik::plugin::wenlo
