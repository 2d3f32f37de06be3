#include "JaspinAUv3/JaspinTG.h"

#include <algorithm>

#include "JaspinAUv3/JaspinKernels.h"
#include "plugin/CParameter.h"
#include "plugin/ProcessorFeatures.h"

namespace velmar::sorvik::plugin::jaspin {

namespace {

constexpr int kKeyAssignModeRow = 58;
constexpr int kKeyAssignHoldRow = 59;
constexpr int kMg1KeySyncRow = 45;
constexpr int kMg2KeySyncRow = 51;
constexpr int kFilterTypeRow = 101;
constexpr float kCutoffStart = 0.001167173f; // the skeleton's filter table at position 0
constexpr int kArpRanges = 6;

} // namespace

JaspinTG::JaspinTG() : JaspinTG(velmar::ostin::core::math::vector_type()) {}

JaspinTG::JaspinTG(int vectorType) {
    vectorType_ = vectorType;
    for (int slot = 0; slot < kVcoModeSlots; ++slot)
        vcoKernels_[slot] = JaspinKernels::OscillatorKernelFor(vectorType, slot);
    voiceKernel_ = JaspinKernels::VoiceKernelFor(vectorType);
    currentVcoKernel_ = 0;
    // The rows again from the normalised value 0, now with Jaspin's converters ("Arp Range").
    for (int i = 0; i < kProgParams; ++i)
        SetProgParameter(i, 0.0f, false);
    for (int i = 0; i < kGlobalParams; ++i)
        SetGlobalParameter(i, 0.0f, false);
    keyAssignMode_ = progParams_[kKeyAssignModeRow].intValue;
    hold_ = progParams_[kKeyAssignHoldRow].intValue;
    ResetArpNoteOnLatch();
    ResetArpeggiator();
    ResetVoiceList();
    Setup();
    ResetMIDIEvents();
}

void JaspinTG::Suspend() noexcept {
    ResetAllControllers();
}

float JaspinTG::getArpeggiatorRange(float v) const noexcept {
    const int n = CParameter::QuantizeToInt(v, kArpRanges, 0);
    return n >= 0 && n < kArpRanges ? float(n + 1) : 0.0f;
}

// Starts a voice (start 1) or moves its pitch only (start 0, legato): note, velocity and
// unison data, the tuned pitch targets and gates of the selected VCOs; on a start also the
// MG phases (the first voice of a chord follows the common MGs, the others join it), the
// cleared filter and envelopes and a control clock that ticks at once. Then the voice's
// first control tick.
void JaspinTG::StartLane_(int voice, int note, int velocity, int unisonSide, float unisonOffset, int start,
                          int vcoMask) noexcept {
    if (voice < 0 || voice >= kVoices)
        return;
    VOICE_PARAM& g = voiceGroups_[voice / kLanes];
    const int lane = voice % kLanes;
    GateLane_(voice, note, velocity, unisonSide, unisonOffset);

    const float target = float(note) + TuningOffset(note);
    for (int k = 0; k < kVcos; ++k) {
        if ((vcoMask & (1 << k)) == 0)
            continue;
        g.vcoOn[k][lane] = -1;
        g.pitchTarget[k][lane] = target;
        if (start != 0)
            g.glideFrom[k][lane] = float(glideOriginNote_);
    }

    if (start != 0) {
        const VoiceList::Node* head = playingVoiceList_.head();
        const bool isHead = head == nullptr || head->data.voice == voice;
        if (isHead) {
            if (ProgSwitch_(kMg1KeySyncRow)) {
                commonMg1Phase_ = -1.0f;
                mg1ShUpdate_ = true;
                UpdateCommonMG1();
                g.mg1ShUpdate[lane] = 1;
            }
            g.mg1Phase[lane] = commonMg1Phase_;
            if (ProgSwitch_(kMg2KeySyncRow)) {
                commonMg2Phase_ = -1.0f;
                mg2ShUpdate_ = true;
                UpdateCommonMG2();
                g.mg2ShUpdate[lane] = 1;
            }
            g.mg2Phase[lane] = commonMg2Phase_;
        } else {
            const VOICE_PARAM& h = voiceGroups_[head->data.voice / kLanes];
            const int hl = head->data.voice % kLanes;
            g.mg1Phase[lane] = h.mg1Phase[hl];
            g.mg1Held[lane] = h.mg1Held[hl];
            g.mg1Lfsr[lane] = h.mg1Lfsr[hl];
            g.mg2Phase[lane] = h.mg2Phase[hl];
            g.mg2Held[lane] = h.mg2Held[hl];
            g.mg2Lfsr[lane] = h.mg2Lfsr[hl];
        }

        const int filterType = progParams_[kFilterTypeRow].intValue;
        const float cutoff = filterType == kSR4    ? fVcfLpfTBL_[0]
                             : filterType == kVQ40 ? vq40Pole_[0]
                                                   : kCutoffStart;
        const float trim = filterType == kVQ40 ? vq40Feedback_[0] : fVcfApfTBL_[0];
        g.cutoff.value[lane] = g.cutoff.target[lane] = cutoff;
        g.allpass.value[lane] = g.allpass.target[lane] = trim;
        g.cutoff.step[lane] = g.allpass.step[lane] = 0.0f;
        for (Ramp* ramp : {&g.resonance, &g.gainLeft, &g.gainRight})
            ramp->value[lane] = ramp->target[lane] = ramp->step[lane] = 0.0f;
        for (float(&stage)[kLanes] : g.sr4Stage)
            stage[lane] = 0.0f;
        g.sr4Allpass[lane] = 0.0f;
        g.svfBand[lane] = g.svfLow[lane] = g.pole3[lane] = g.pole4[lane] = 0.0f;
        g.vq40Stage[0][lane] = g.vq40Stage[1][lane] = 0.0f;
        g.vq40Companion[lane] = vq40Feedback_[0];
        g.filterEgState[lane] = g.ampEgState[lane] = kEgAttack;
        g.filterEgLevel[lane] = g.ampEgLevel[lane] = 0.0f;
        g.filterEgDiff[lane] = g.ampEgDiff[lane] = 0.0f;
        g.egCounter[lane] = sampleRate_;
        if (isHead)
            commonControlCounter_ = sampleRate_;
    }

    UpdateMG1(voice);
    UpdateMG2(voice);
    // A legato move keeps the filter's state: its tick does not seed the ladder.
    UpdateVoice(voice, start);
}

} // namespace velmar::sorvik::plugin::jaspin
