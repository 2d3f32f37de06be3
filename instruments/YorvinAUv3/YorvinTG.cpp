/*
 * Plays one PCM sample per voice on top of PalvioTG, which supplies the note, parameter and event
 * handling that these overrides refine. A note reaches SetVoice, which either starts its lane at
 * once through StartLane_ or parks it in the pending fields while a stolen voice fades. StartLane_
 * copies all that the kernels need from the selected buffer into the lane, so rendering depends on
 * the voice groups and not on the selected source. RenderVoices_ runs the kernels over the
 * sounding groups, and EndVoice_ silences a lane and frees its voice.
 */
#include "YorvinAUv3/YorvinTG.h"

#include <algorithm>
#include <cmath>

#include "PalvioAUv3/PalvioModSlots.h"
#include "plugin/CParameter.h"

namespace velmar::sorvik::plugin::yorvin {

using palvio::PalvioModSlots;
using Slots = PalvioModSlots;

namespace {

constexpr uint16_t kLfsrStart = 28016;
constexpr float kMiddleNote = 60.0f;
// One bit per oscillator, bits 0 to 3, so the value has to follow kVcos.
constexpr int kAllVcos = 15;
constexpr int kSemitoneRow = 2; // "VCO 1 Semitone"
constexpr int kTransposeRow = 18;

} // namespace

YorvinTG::YorvinTG() : YorvinTG(MultiSoundPaths::ForName(kMultiSoundName)) {}

YorvinTG::YorvinTG(const MultiSoundPaths& paths) : groups_(new COMMON_VOICE_PARAM[kVoiceGroups]) {
    Construct_(paths);
}

YorvinTG::~YorvinTG() = default;

// The order matters: paths_ is set before VerifyPCM reads it, and the sounds are in place before
// the parameters are set to their defaults.
void YorvinTG::Construct_(const MultiSoundPaths& paths) {
    name_ = kMultiSoundName;
    // Its own control pass and kernels render sample by sample.
    canRenderInRuns_ = false;
    kernels_ = YorvinKernels::For(vectorType_);
    for (int g = 0; g < kVoiceGroups; ++g)
        groupPointers_[g] = &groups_[g];
    paths_ = paths;
    VerifyPCM();
    ResetVoiceList();
    // The skeleton set its parameters before this tone generator's members existed: set
    // them again, so the PCM rows count these sources and nothing is left ramping.
    for (int i = 0; i < kProgParams; ++i)
        SetProgParameter(i, 0.0f, true);
    ResetArpNoteOnLatch();
    ResetArpeggiator();
    SetSampleRate(44100.0f);
    ResetMIDIEvents();
}

// Parameters.

float YorvinTG::SetProgParameter(int index, float value, bool useDefault) noexcept {
    // The base call may start a ramp towards the new value. It is finished on the spot here, so a
    // program parameter of this tone generator takes effect at once.
    const float result = PalvioTG::SetProgParameter(index, value, useDefault);
    if (index >= 0 && index < kProgParams) {
        synth::TG_PARAM& p = progParams_[index];
        if (p.ramping != 0) {
            p.value = p.target;
            p.increment = 0.0f;
            p.ramping = 0;
        }
    }
    return result;
}

float YorvinTG::getArpeggiatorRange(float v) const noexcept {
    // Quantised steps count from 0, so step 0 gives a range of 1.
    return float(CParameter::QuantizeToInt(v, 6, 0) + 1);
}

void YorvinTG::SetSampleRate(float rate) {
    PalvioTG::SetSampleRate(rate);
    // The pitch correction in semitones for playing at another rate than 44100 Hz: 0 at 44100, -12
    // at 88200, where each output sample covers half the time. It is computed after the base call
    // so that it uses the rate stored there.
    rateOffset_ = float(12.0 * std::log2(44100.0 / double(sampleRateFloat_)));
}

void YorvinTG::Setup() noexcept {
    if (!groups_)
        return; // the skeleton's construction, before this tone generator's store exists
    for (int g = 0; g < kVoiceGroups; ++g) {
        COMMON_VOICE_PARAM& group = groups_[g];
        // Clears every lane field first; the loop below then sets those whose idle value is not
        // simply zero. The envelope states matter most, since SetVoice takes any state but
        // kEgFinished for a lane that still sounds.
        group = COMMON_VOICE_PARAM{};
        for (int lane = 0; lane < kLanes; ++lane) {
            group.note[lane] = 60;
            group.panSlot[lane] = 1;
            group.vcfEgState[lane] = group.vcaEgState[lane] = kEgFinished;
            group.mg1Phase[lane] = group.mg2Phase[lane] = -1.0f;
            group.mg1Lfsr[lane] = group.mg2Lfsr[lane] = kLfsrStart;
            group.mg1Step[lane] = group.mg2Step[lane] = 1;
            group.pendingVcoMask[lane] = kAllVcos;
            // Unity drive lets the mix kernel pass the oscillator output on unscaled.
            group.drive[lane] = 1.0f;
            for (int k = 0; k < kVcos; ++k)
                group.glideFrom[k][lane] = kMiddleNote;
        }
    }
    soundingGroups_ = 0;
    // The common MGs start from the same phase and shift register value as the lanes, so both
    // begin in step.
    commonMg1Phase_ = commonMg2Phase_ = -1.0f;
    lfsr1_ = lfsr2_ = kLfsrStart;
    mg1ShUpdate_ = mg2ShUpdate_ = true;
    mg1Held_ = mg2Held_ = 0.0f;
    mg1Led_.store(0.0f, std::memory_order_relaxed);
    mg2Led_.store(0.0f, std::memory_order_relaxed);
    commonControlCounter_ = 0;
    clock1_.restart = clock2_.restart = false;
}

// Multisounds.

void YorvinTG::VerifyPCM() {
    // The set is fetched once and then held for good. buffer_ and the pcm pointers in the lanes
    // are raw pointers into it, so sounds_ must not be replaced while a voice may still read them.
    if (!groups_ || sounds_)
        return;
    sounds_ = YorvinMultiSoundSet::ForPaths(paths_);
}

void YorvinTG::LoadMultiSound(int index, int osc) noexcept {
    if (osc != 0 || !sounds_)
        return;
    const int count = sounds_->GetMultiSoundSourceCount();
    if (count <= 0) {
        // With no source, StartLane_ finds a null buffer_ and assigns no sample.
        source_ = -1;
        buffer_ = nullptr;
        return;
    }
    // An index past the end selects the last source: 200 with 40 sources gives 39. Lanes already
    // playing keep their own PCM pointer, so the choice applies to lanes started afterwards.
    source_ = std::clamp(index, 0, count - 1);
    const multisound::MultiSoundBank* bank = sounds_->Bank(source_);
    buffer_ = bank != nullptr && !bank->buffers.empty() ? bank->buffers[0] : nullptr;
}

// Events.

void YorvinTG::CustomEvents(int status, const unsigned char* data, int length, int offset) noexcept {
    // Tested before data[0] is read; other statuses are dropped, and of a longer message only the
    // first data byte is passed on.
    if (status != 0xF4 || data == nullptr || length < 1)
        return;
    MidiEvents(0xF4, data[0], 0, offset);
}

void YorvinTG::ExecuteEvent_(const synth::MIDI_EVENT& event) noexcept {
    if (event.type != synth::kMidiEventClockRestart) {
        PalvioTG::ExecuteEvent_(event);
        return;
    }
    // The common MGs go back to the start of their cycle and are flagged to take a new
    // sample-and-hold value; the copies in voice 0 are set to match.
    clock1_.restart = clock2_.restart = true;
    commonMg1Phase_ = commonMg2Phase_ = -1.0f;
    mg1ShUpdate_ = mg2ShUpdate_ = true;
    COMMON_VOICE_PARAM& first = groups_[0];
    first.mg1Phase[0] = first.mg2Phase[0] = -1.0f;
    first.mg1Step[0] = first.mg2Step[0] = 1;
}

// Notes and voices.

void YorvinTG::NoteOn(int note, int velocity) noexcept {
    StartNote(*this, note, velocity);
}

void YorvinTG::StartNote(palvio::PalvioTG& tg, int note, int velocity) noexcept {
    // In MIDI a note-on with velocity 0 means note-off.
    if (velocity == 0) {
        tg.NoteOff(note);
        return;
    }
    // The qualified name bypasses virtual dispatch. A plain tg.NoteOn would come back to the
    // override above when tg is a YorvinTG, and the two would call each other without end.
    tg.PalvioTG::NoteOn(note, velocity);
}

void YorvinTG::ReleaseLane_(int voice) noexcept {
    COMMON_VOICE_PARAM& group = groups_[voice / kLanes];
    const int lane = voice % kLanes;
    // A finished lane is left alone, because moving it to release would revive an envelope that
    // has already ended.
    if (group.vcaEgState[lane] != kEgFinished)
        group.vcfEgState[lane] = group.vcaEgState[lane] = kEgRelease;
}

void YorvinTG::CutLane_(int voice) noexcept {
    COMMON_VOICE_PARAM& group = groups_[voice / kLanes];
    const int lane = voice % kLanes;
    // Only the amplitude envelope goes to the fast release; the VCF EG, a modulation source,
    // carries on as it was.
    if ((group.activeMask & (1u << lane)) != 0 && group.vcaEgState[lane] != kEgFinished)
        group.vcaEgState[lane] = kEgFastRelease;
}

void YorvinTG::SetVoice(VoiceList::Node* node, int restart, int vcoMask) noexcept {
    if (node == nullptr)
        return;
    const palvio::VOICE_DATA& d = node->data;
    const int voice = d.voice;
    if (voice < 0 || voice >= kVoices)
        return;
    COMMON_VOICE_PARAM& group = groups_[voice / kLanes];
    const int lane = voice % kLanes;
    const int state = group.vcaEgState[lane];
    // With restart 0 the note goes to StartLane_ even if the lane is sounding, and the envelopes
    // continue.
    if (restart != 0 && state != kEgFinished) {
        // The lane still sounds (it was stolen): park the note until it has faded.
        group.pendingNote[lane] = d.note;
        group.pendingVelocity[lane] = d.velocity;
        group.pendingPanSlot[lane] = d.panSlot;
        group.pendingDetune[lane] = d.detuneSlot;
        if (vcoMask == kAllVcos)
            group.pendingVcoMask[lane] = kAllVcos;
        else
            group.pendingVcoMask[lane] = state == kEgRestart ? (group.pendingVcoMask[lane] | vcoMask) : vcoMask;
        for (int k = 0; k < kVcos; ++k)
            if ((vcoMask & (1 << k)) != 0)
                group.pendingVcoNote[k][lane] = d.note;
        // Set last, since the mask choice above depends on the state from before this call.
        group.vcaEgState[lane] = kEgRestart;
        return;
    }
    StartLane_(voice, d.note, d.velocity, d.panSlot, d.detuneSlot, restart, vcoMask);
}

void YorvinTG::SetVoice(int voice, int note, int velocity, int panSlot, float detune, int restart,
                        int vcoMask) noexcept {
    if (voice < 0 || voice >= kVoices)
        return;
    // Starts the lane at once whatever its envelope state; nothing is parked on this path.
    StartLane_(voice, note, velocity, panSlot, detune, restart, vcoMask);
}

void YorvinTG::StartLane_(int voice, int note, int velocity, int panSlot, float detune, int restart,
                          int vcoMask) noexcept {
    note = std::clamp(note, 0, 127);
    velocity = std::clamp(velocity, 0, 127);
    COMMON_VOICE_PARAM& group = groups_[voice / kLanes];
    const int lane = voice % kLanes;

    // Both masks must agree, as rendering finds groups through soundingGroups_ and lanes through
    // activeMask. Voice 6 is group 1, lane 2: it sets bit 2 here and bit 1 in soundingGroups_.
    group.activeMask |= 1u << lane;
    soundingGroups_ |= 1u << (voice / kLanes);
    group.detune[lane] = detune;
    group.note[lane] = note;
    group.velocity[lane] = velocity;
    group.panSlot[lane] = panSlot;
    voiceSource_[Slots::kSrcVelocity][voice] = float(velocity) / 127.0f;
    // Velocity 64 is the centre: 127 gives 1, 1 gives -1, and 0 falls slightly below -1 (-64/63).
    voiceSource_[Slots::kSrcVelocityBipolar][voice] = float(velocity - 64) / 63.0f;
    voiceSource_[Slots::kSrcKeyTrack][voice] = float(note) / 128.0f;
    voiceSource_[Slots::kSrcKeyTrackBipolar][voice] = float(note - 64) / 64.0f;

    const float pitch = float(note) + TuningOffset(note);
    for (int k = 0; k < kVcos; ++k) {
        if ((vcoMask & (1 << k)) == 0)
            continue;
        group.hold[k][lane] = -1;
        group.pitch[k][lane] = pitch;
        // With restart 0 the earlier portamento start is kept.
        if (restart != 0)
            group.glideFrom[k][lane] = float(glideOriginNote_);
        // Only the first oscillator has a buffer. Every "VCO 1 Waveform" plays it: the
        // single oscillator of this tone generator is a sample player.
        if (k != 0 || buffer_ == nullptr)
            continue;
        // Only the sample choice uses this shifted and limited key: note 60 with semitone 12 and
        // transpose -5 looks up key 67. The lane's pitch above is stored without these two
        // parameters.
        const int key = std::clamp(note + progParams_[kSemitoneRow].intValue + progParams_[kTransposeRow].intValue, 0, 120);
        const int records = buffer_->recordCount();
        if (records <= 0)
            continue;
        // The first record whose zone reaches the key; above every zone the highest one.
        int chosen = -1;
        int highest = 0;
        // With top keys 40, 60 and 80, key 55 selects record 1. Key 90 finds no zone, so highest
        // has moved to record 2, which is taken. Since the first match wins, a lower zone has to
        // come before the higher ones.
        for (int r = 0; r < records && chosen < 0; ++r) {
            if (buffer_->records[r].topKey >= key)
                chosen = r;
            else if (buffer_->records[r].topKey > buffer_->records[highest].topKey)
                highest = r;
        }
        if (chosen < 0)
            chosen = highest;
        const multisound::SampleParameter& record = buffer_->records[chosen];
        group.sampleIndex[k][lane] = chosen;
        group.sampleKey[k][lane] = key;
        // Sample index to 19.13 phase: start 1000 becomes 8192000. This happens for restart 0 too,
        // so the sample begins again even when the envelopes carry on.
        group.phase[lane] = uint64_t(record.start) << 13;
        group.loopStart[lane] = record.loopStart;
        group.end[lane] = record.end;
        group.sampleLevel[k][lane] = float(record.level) / 65535.0f;
        // The fine tune counts 1/256 semitone: root key 60 with fine 64 is 60.25.
        group.sampleRoot[lane] = float(record.rootKey) + float(record.rootFine) / 256.0f;
        group.sampleLoopTune[lane] = float(record.loopTune) / 127.0f;
        group.pcm[lane] = buffer_->pcm;
        group.pcmLength[lane] = uint32_t(std::min<uint64_t>(buffer_->sampleCount(), UINT32_MAX));
    }

    if (restart != 0) {
        // Every voice follows the MG phases of the oldest playing voice; the first one
        // takes the common MGs, restarted with key sync.
        const VoiceList::Node* head = playingVoiceList_.head();
        // An empty list counts as being the head, so there is always a source for the MG phases.
        const bool isHead = head == nullptr || head->data.voice == voice;
        if (isHead) {
            if (ProgSwitch_(45)) {
                commonMg1Phase_ = -1.0f;
                mg1ShUpdate_ = true;
                UpdateCommonMG(0);
                group.mg1Step[lane] = 1;
            }
            group.mg1Phase[lane] = commonMg1Phase_;
            if (ProgSwitch_(51)) {
                commonMg2Phase_ = -1.0f;
                mg2ShUpdate_ = true;
                UpdateCommonMG(1);
                group.mg2Step[lane] = 1;
            }
            group.mg2Phase[lane] = commonMg2Phase_;
        } else {
            // The held values and shift registers are copied along with the phases, so the random
            // waveforms also continue from the head's state.
            const COMMON_VOICE_PARAM& h = groups_[head->data.voice / kLanes];
            const int hl = head->data.voice % kLanes;
            group.mg1Phase[lane] = h.mg1Phase[hl];
            group.mg2Phase[lane] = h.mg2Phase[hl];
            group.mg1Held[lane] = h.mg1Held[hl];
            group.mg2Held[lane] = h.mg2Held[hl];
            group.mg1Lfsr[lane] = h.mg1Lfsr[hl];
            group.mg2Lfsr[lane] = h.mg2Lfsr[hl];
        }
        group.vcfEgState[lane] = group.vcaEgState[lane] = kEgAttack;
        group.vcfEgValue[lane] = group.vcaEgValue[lane] = 0.0f;
        // The gains start from silence, so nothing of the lane's previous note is left in the
        // ramps.
        group.gainLeft[lane] = group.gainLeftTarget[lane] = group.gainLeftStep[lane] = 0.0f;
        group.gainRight[lane] = group.gainRightTarget[lane] = group.gainRightStep[lane] = 0.0f;
        group.controlCounter[lane] = sampleRate_;
        if (isHead)
            commonControlCounter_ = sampleRate_;
    }

    // Runs once the lane is fully set up, with the MGs before the voice update so that it finds
    // this note's MG values.
    UpdateMG(voice, 0);
    UpdateMG(voice, 1);
    UpdateVoice(voice, 0);
}

void YorvinTG::EndVoice_(COMMON_VOICE_PARAM& group, int lane, int voice) noexcept {
    group.vcfEgState[lane] = group.vcaEgState[lane] = kEgFinished;
    group.vcfEgValue[lane] = group.vcaEgValue[lane] = 0.0f;
    for (int k = 0; k < kVcos; ++k)
        group.hold[k][lane] = 0;
    // The group leaves soundingGroups_ only with its last lane: mask 5 without lane 0 is 4, and
    // the group keeps being rendered for lane 2.
    group.activeMask &= ~(1u << lane);
    if (group.activeMask == 0)
        soundingGroups_ &= ~(1u << (voice / kLanes));
    // The gain has reached silence: the lane contributes nothing from here on.
    group.gainLeft[lane] = group.gainLeftTarget[lane] = group.gainLeftStep[lane] = 0.0f;
    // The clearing is needed because the mix kernels process all four lanes of an active group,
    // whatever their bits.
    group.gainRight[lane] = group.gainRightTarget[lane] = group.gainRightStep[lane] = 0.0f;
    group.oscOut[lane] = 0.0f;
    // Comes last, so the voice is handed back only after its lane is finished and silent.
    DeallocOne(voice);
}

// Rendering.

void YorvinTG::RenderVoices_(float& left, float& right) noexcept {
    const int slot = std::clamp(currentVcoKernel_, 0, YorvinKernels::kOscillatorSlots - 1);
    int count = 0;
    // Packs the sounding groups into a dense list, so the kernels do not visit idle ones. With
    // none sounding the count is 0 and the mix kernel writes 0 to both outputs.
    for (int gi = NextSoundingGroup_(0); gi < voiceGroupsInUse_; gi = NextSoundingGroup_(gi + 1))
        soundingPointers_[count++] = groupPointers_[gi];
    // The oscillator goes first: the mix kernel reads oscOut and overwrites it with the driven,
    // clipped value.
    kernels_.oscillator[slot](count, soundingPointers_);
    kernels_.mix(count, soundingPointers_, &left, &right);
}

void YorvinTG::PostProcessReplacing(const float* const* inputs, float* const* outputs, int frames) noexcept {
    // An empty or null request returns before the output stage is called, so neither the buffers
    // nor its gain ramp move.
    if (inputs == nullptr || outputs == nullptr || frames <= 0)
        return;
    // 4 x "Master Volume", scaled by the global "Output Gain" steps (-12, -6, 0, +6 dB),
    // reached by the output stage's ramp, then the drive-and-clip kernel.
    output_.Process(inputs, outputs, frames, 4.0f * progParams_[96].value * globalParams_[14].value,
                    kernels_.postProcessReplacing);
}

} // namespace velmar::sorvik::plugin::yorvin
