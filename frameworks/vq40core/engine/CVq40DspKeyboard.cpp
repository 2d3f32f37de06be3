// Control signals: the keyboard with its note stack, the two envelope generators, the
// modulation generator with tempo and key sync, sample-and-hold, modulation VCA and noise.
#include "CVq40Dsp.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Triggers are active low: a pressed key drives 0.0, an idle one sits at 0.33333, and anything up
// to 0.289 counts as pressed.
constexpr float kTriggerOff = 0.33333f;
constexpr float kTriggerThreshold = 0.289f;

} // namespace

// ---- Voice list --------------------------------------------------------------------

void CVq40Dsp::ResetVoiceList() {
    m_activeHead = m_activeTail = nullptr;
    m_freeHead = m_freeTail = nullptr;
    // Nodes go onto the free list in voice order. The envelopes and the held-note counts are left
    // as they are.
    const int count = m_keyPolyMode == 1 ? m_noteGroups : 32;
    for (int v = 0; v < count; ++v) {
        VoiceNode& node = m_nodes[v];
        node.voice = v;
        node.note = -1;
        node.velocity = 0;
        node.held = 0;
        node.next = nullptr;
        AppendFree(&node);
    }
}

void CVq40Dsp::AppendActive(VoiceNode* node) {
    // New notes go to the tail, so the active list runs from oldest to newest. NoteOff relies on
    // this order. The node must already be unlinked, because its next pointer is overwritten.
    node->next = nullptr;
    if (m_activeTail)
        m_activeTail->next = node;
    else
        m_activeHead = node;
    m_activeTail = node;
}

void CVq40Dsp::AppendFree(VoiceNode* node) {
    node->next = nullptr;
    if (m_freeTail)
        m_freeTail->next = node;
    else
        m_freeHead = node;
    m_freeTail = node;
}

// Unlinks a node from the free list.
CVq40Dsp::VoiceNode* CVq40Dsp::PopFree(VoiceNode* node) {
    VoiceNode* previous = nullptr;
    // The list is singly linked, so the walk carries the previous node along to close the gap. A
    // node that is not in the list gives null and changes nothing.
    for (VoiceNode* n = m_freeHead; n; previous = n, n = n->next) {
        if (n != node)
            continue;
        (previous ? previous->next : m_freeHead) = n->next;
        if (m_freeTail == n)
            m_freeTail = previous;
        n->next = nullptr;
        return n;
    }
    return nullptr;
}

// ---- Keyboard ----------------------------------------------------------------------

void CVq40Dsp::NoteOn(int note, int velocity) {
    if (note < 0 || note > 127)
        return;
    // Key sync restarts the modulation only for the first key of a phrase, so this test must come
    // before m_keyLed is set below.
    if (m_keySync && !m_keyLed)
        ResetMgPhase();
    // Counting presses lets a note struck twice stay held until both releases arrive.
    if (m_heldNotes[note] < INT_MAX)
        ++m_heldNotes[note];
    m_keyLed = 1;
    if (m_drumMode) {
        m_block[0]->vco1Phase[0] = 0.0f;
        m_block[0]->vco2Phase[0] = 0.0f;
    }

    // Choice of node: the lowest-numbered free voice whose EG2 is idle, else the head of the free
    // list, which was freed longest ago, else the oldest active note is taken over.
    VoiceNode* chosen = nullptr;
    for (VoiceNode* n = m_freeHead; n; n = n->next) {
        const VOICE_PARAM& b = *m_block[n->voice / 4];
        if (b.eg2State[n->voice % 4] == 5 && (!chosen || n->voice < chosen->voice))
            chosen = n;
    }
    if (!chosen)
        chosen = m_freeHead;
    if (chosen) {
        PopFree(chosen);
        AppendActive(chosen);
    } else if (m_activeHead) {
        chosen = m_activeHead;
        // A taken-over node moves to the tail because it now holds the newest note. With a single
        // active node it is already there and is just overwritten.
        if (chosen != m_activeTail) {
            m_activeHead = chosen->next;
            AppendActive(chosen);
        }
    }
    if (!chosen)
        return;
    chosen->note = note;
    chosen->velocity = velocity;
    // SetVoice drives block 0, lane 0 whatever the voice number, so the nodes serve as a memory of
    // held notes and the newest note sounds.
    SetVoice(note, velocity, chosen->voice);
}

void CVq40Dsp::NoteOff(int note, int) {
    if (note < 0 || note > 127)
        return;
    if (m_heldNotes[note] > 0)
        --m_heldNotes[note];
    m_keyLed =
        std::any_of(std::begin(m_heldNotes), std::end(m_heldNotes), [](int c) { return c != 0; }) ? 1 : 0;

    // The search starts at the oldest node, so a note held twice loses its older entry first.
    VoiceNode* previous = nullptr;
    VoiceNode* node = m_activeHead;
    for (; node && node->note != note; previous = node, node = node->next) {
    }
    if (!node)
        return;
    // Only releasing the newest note changes the sound. With 60, 64 and 67 held, releasing 67
    // returns to 64, releasing 60 then does nothing audible, and releasing 64 raises the trigger.
    // The test needs m_activeTail before it is updated below.
    if (node == m_activeTail) {
        if (previous)
            SetVoice(previous->note, previous->velocity, previous->voice);
        else
            ResetAllVoice();
    }
    (previous ? previous->next : m_activeHead) = node->next;
    if (m_activeTail == node)
        m_activeTail = previous;
    AppendFree(node);
}

void CVq40Dsp::SetVoice(int note, int velocity, int) {
    VOICE_PARAM& b = *m_block[0];
    note = std::clamp(note, 0, 127);
    // Only the target is set here. CalcCoef glides kbdCv towards it.
    b.kbdCvTarget[0] = fKbdCvTBL[note];
    // If a key was already down the trigger is low already, so a change of note in legato playing
    // does not restart the envelopes.
    b.outKbdTrig[0] = 0.0f;
    b.note[0] = note;
    b.velocity[0] = velocity;
    b.pitchClassOffset[0] = m_pitchClassOffset[note % 12];
}

void CVq40Dsp::ResetVoice(int) {
    m_block[0]->outKbdTrig[0] = kTriggerOff;
}

void CVq40Dsp::ResetAllVoice() {
    m_block[0]->outKbdTrig[0] = kTriggerOff;
}

void CVq40Dsp::AllNoteOff() {
    std::fill(std::begin(m_heldNotes), std::end(m_heldNotes), 0);
    m_keyLed = 0;
    while (VoiceNode* node = m_activeHead) {
        // The next pointer is taken before AppendFree clears it. The loop moves only the head, so
        // the tail is reset at the end.
        m_activeHead = node->next;
        ResetVoice(node->voice);
        AppendFree(node);
    }
    m_activeTail = nullptr;
}

void CVq40Dsp::HoldOff() {
    VoiceNode* previous = nullptr;
    for (VoiceNode* node = m_activeHead; node;) {
        // AppendFree clears node->next, so the successor is saved first. The previous pointer
        // advances only past nodes that stay in the list.
        VoiceNode* next = node->next;
        if (node->held) {
            node->held = 0;
            (previous ? previous->next : m_activeHead) = next;
            if (m_activeTail == node)
                m_activeTail = previous;
            ResetVoice(node->voice);
            AppendFree(node);
        } else {
            previous = node;
        }
        node = next;
    }
}

void CVq40Dsp::QuickReleaseAllVoice() {
    for (int v = 0; v < m_voicesInUse; ++v) {
        VOICE_PARAM& b = *m_block[v / 4];
        const int l = v % 4;
        if (b.eg1State[l] != 5)
            b.eg1State[l] = 4;
        if (b.eg2State[l] != 5) {
            // EG2 restarts its attack if it sees a pressed trigger in state 4, so the trigger is
            // raised together with the state change.
            b.outKbdTrig[l] = kTriggerOff;
            b.eg2State[l] = 4;
        }
    }
}

void CVq40Dsp::AllSoundOff() {
    ResetVoiceList();
    m_quickReleased = 0;
    for (int v = 0; v < m_voicesInUse; ++v) {
        VOICE_PARAM& b = *m_block[v / 4];
        if (b.eg2State[v % 4] != 5) {
            b.eg2State[v % 4] = 4;
            ++m_quickReleased;
        }
    }
}

void CVq40Dsp::ResetAllControllers() {
    // AllNoteOff comes first because it raises the trigger through the active list, which
    // AllSoundOff then rebuilds as all free. SetVoiceNum runs last, on the emptied lists.
    AllNoteOff();
    AllSoundOff();
    SetVoiceNum();
}

void CVq40Dsp::PitchBend(int bend) {
    // 8192 is the centre. The factor turns a full bend into about 0.1493, which is 1 - 0.8506913,
    // so a smoother with that coefficient would settle at about 1.
    m_pitchBend = float(bend - 8192) * 1.822616e-5f;
}

void CVq40Dsp::SetKeyPolyMode(int mode) {
    m_keyPolyMode = mode;
    SetVoiceNum();
}

void CVq40Dsp::SetKeyTriggerMode(int) {
    m_keyTriggerMode = 0;
}

void CVq40Dsp::SetUnisonDetune(int x) {
    m_unisonDetuneValue = x;
    // The detune grows with the square of the setting: x = 500 gives b = 0.25. Three voices then
    // get +0.25, 0 and -0.25 semitones. A single voice gets 0, which also avoids dividing by zero.
    const float b = float(x) / 1000.0f * float(x) / 1000.0f;
    auto offset = [b](int u, int n) { return n > 1 ? b - 2.0f * b * float(u) / float(n - 1) : 0.0f; };
    if (m_keyPolyMode == 1) {
        for (int v = 0; v < m_voicesInUse; ++v)
            m_block[v / 4]->unisonDetune[v % 4] = offset(v, m_voicesInUse);
        return;
    }
    for (int g = 0; g < m_noteGroups; ++g)
        for (int u = 0; u < m_voicesPerGroup; ++u) {
            // Voices of one group lie m_noteGroups apart: with 8 groups, the second voice of group
            // 2 is voice 10.
            const int v = u * m_noteGroups + g;
            m_block[v / 4]->unisonDetune[v % 4] = offset(u, m_voicesPerGroup);
        }
}

// ---- Modulation generator and tempo ------------------------------------------------

void CVq40Dsp::SetMgSync(int on) {
    m_mgSync = on != 0;
}

void CVq40Dsp::SetMgPhaseCoef(float increment) {
    // An increment beyond half a cycle per sample, or NaN, fails the test and the previous one
    // stays in force.
    if (increment >= -0.5f && increment <= 0.5f)
        m_mgSyncInc = increment;
}

void CVq40Dsp::ResetMgPhase(float) {
    // The phase runs downwards, so starting at m_mgD puts the triangle at its lowest point, about
    // to rise. Matching m_mgPrevD stops MG from applying an old change of duty to the fresh phase.
    m_mgPhase = m_mgD;
    m_mgPrevD = m_mgD;
}

void CVq40Dsp::UpdateMgDuration(float) {
    RecomputeSyncPeriod();
}

void CVq40Dsp::SetTempo(float bpm) {
    if (!std::isfinite(bpm))
        return;
    // The tempo is cut to a whole number: 120.7 becomes 120. Infinite values and NaN were refused
    // above, keeping the old tempo.
    m_tempo = int(std::clamp(bpm, 1.0f, 999.0f));
    RecomputeSyncPeriod();
}

// Period of the synced note value in samples: 110,250 = 44,100 × 60 / 24.
void CVq40Dsp::RecomputeSyncPeriod() {
    const tagVq40TempoSyncTime& t = tempoSyncTimes_[std::clamp(m_tempoSyncIndex, 0, 16)];
    // With unit 1, count 24 and tempo 120 this gives 22,050 samples, half a second at 44,100 Hz.
    // The lower bound of 1 prevents a division by zero.
    m_syncPeriod = t.unit * 110250.0f * float(t.count) / float(std::max(m_tempo, 1));
    SetMgPhaseCoef(1.0f / m_syncPeriod);
}

void CVq40Dsp::MG() noexcept {
    const float increment = m_mgSync ? m_mgSyncInc : m_mgFreeInc;
    float phase = m_mgPhase - increment;
    if (phase < 0.0f)
        phase += 1.0f;
    // When the duty changes, the phase is moved so that the triangle keeps its level. At m_mgA =
    // 0, going from 0.5 to 0.6 adds 0.05, and phase 0.25 becomes 0.30, still halfway through its
    // section. It uses m_mgA from the previous sample, so it must precede the new value.
    phase += (m_mgD - m_mgPrevD) * (0.5f - 3.0003f * m_mgA);
    m_mgPrevD = m_mgD;
    phase = phase - std::floor(phase);
    m_mgPhase = phase;
    // Below the duty point the triangle rises as the phase falls. Above it, it falls. Both
    // formulas give -0.16665 at m_mgD, so the wave has no jump there.
    if (phase < m_mgD) {
        m_mgA = 0.16665f - 0.3333f * phase * m_mgInvD;
        m_mgB = 0.0f;
        m_mgLed = 1;
    } else {
        m_mgA = 0.3333f * (phase - m_mgD) * m_mgInvOneMinusD - 0.16665f;
        m_mgB = 0.3333f;
        m_mgLed = 0;
    }
    for (int k = 0; k < m_numBlocks; ++k) {
        VOICE_PARAM& b = *m_block[k];
        for (int l = 0; l < 4; ++l) {
            b.outMgA[l] = m_mgA;
            b.outMgB[l] = m_mgB;
        }
    }
}

// ---- Envelopes ---------------------------------------------------------------------

void CVq40Dsp::EG2() noexcept {
    const float sustainSmoothed = m_smooth[kSmSustain];
    const float sustain = sustainSmoothed - 1.0f;
    const float keep = 1.0f - m_eg2ReleaseRate;
    // Slow releases stop at a higher level, so a long tail does not keep the voice busy at an
    // inaudible volume.
    const float threshold = keep >= 0.9999659f ? 0.01f : keep >= 0.9998125f ? 0.005f : 0.001f;
    const bool momentaryPressed = m_block[0]->released[0] == 0.0f;
    for (int v = 0; v < m_voicesInUse; ++v) {
        VOICE_PARAM& b = *m_block[v / 4];
        const int l = v % 4;
        const int bit = 1 << l;
        const float* trig = b.patch[kKbdTrigIn];
        const bool on = IsMomentary(trig) ? momentaryPressed
                                          : PatchValue(b, kKbdTrigIn, l, kTriggerOff) <= kTriggerThreshold;
        int& state = b.eg2State[l];
        float& h = b.eg2Hold[l];
        float& g = b.eg2Level[l];
        if (on) {
            // A new press, or one during the hold after release, restarts the attack from the
            // current level instead of from 0, which avoids a click.
            if (state > 2 || h != 0.0f)
                state = 0;
            h = 0.0f;
            b.flags |= bit;
        } else if (b.flags & bit) {
            // After release the envelope carries on until h reaches 0.6, and only then enters the
            // release. At a hold rate of 0.1 that takes 9 samples. The flag bit, set while pressed
            // and cleared by idle(), marks a voice that still has to finish.
            h += m_eg2HoldRate * (1.0f - h);
            if (h >= 0.6f)
                state = 3;
        } else {
            state = 5;
        }
        auto idle = [&] {
            g = 0.0f;
            state = 5;
            b.flags &= ~bit;
        };
        switch (state) {
        case 0:
            // The attack aims above its end point, so the exponential curve reaches 1.08 in finite
            // time: from 0 at a rate of 0.1, on the ninth sample.
            g += m_eg2AttackRate * (1.773913f - g);
            if (g >= 1.08f) {
                g = 1.08f;
                state = 1;
            }
            break;
        case 1:
            g += m_eg2DecayRate * (sustain - g);
            break;
        case 3:
            if (g > threshold)
                g -= m_eg2ReleaseRate * g;
            else
                idle();
            break;
        case 4:
            if (g > 0.001f)
                g -= m_eg2ReleaseTbl[0] * g;
            else
                idle();
            break;
        default:
            break;
        }
        b.vcaCtrl[l] = 0.36f * g;
        // This output is measured from the sustain level: it is 0 while sustaining. With sustain
        // at 0.5 the attack peak gives 0.36 * 0.58 = 0.2088 and an idle envelope gives -0.18.
        b.eg2FilterOut[l] = 0.36f * (g + 1.0f - sustainSmoothed);
        b.outEg2Rev[l] = -b.eg2FilterOut[l];
    }
}

void CVq40Dsp::EG1() noexcept {
    const bool momentaryPressed = m_block[0]->released[0] == 0.0f;
    for (int v = 0; v < m_voicesInUse; ++v) {
        VOICE_PARAM& b = *m_block[v / 4];
        if (!BlockRunning(b))
            continue;
        const int l = v % 4;
        // A cable in EG1's own trigger input replaces the keyboard trigger.
        const int point = b.patch[kEg1TrigIn] ? kEg1TrigIn : kKbdTrigIn;
        const bool on = IsMomentary(b.patch[point])
                            ? momentaryPressed
                            : PatchValue(b, point, l, kTriggerOff) <= kTriggerThreshold;
        float& c = b.eg1Delay[l];
        float& e = b.eg1Level[l];
        int& state = b.eg1State[l];
        if (on) {
            // The attack waits until c reaches 0.5: at a delay rate of 0.1, seven samples. Until
            // then a level left from the previous note keeps falling. Release sets c to 0, so the
            // full delay applies again.
            c += m_eg1DelayRate * (1.0f - c);
            state = 0;
        } else {
            c = 0.0f;
            state = 3;
        }
        if (state != 5) {
            if (c >= 0.5f) {
                e = std::min(e + m_eg1AttackRate * (1.0f - e), 1.0f);
                state = 0;
            } else if (e > 0.001f) {
                e -= m_eg1ReleaseRate * e;
                state = 3;
            } else {
                e = 0.0f;
                state = 5;
            }
        }
        const float e1 = 0.3333f * e;
        b.outEg1[l] = e1;
        b.outEg1Vca[l] = e1;
        // The two outputs are offset so that they reach 0 at full envelope: at rest they give
        // -0.3333 and 0.3333.
        b.outEg1Minus[l] = e1 - 0.3333f;
        b.outEg1Rev[l] = 0.3333f - e1;
    }
}

// ---- Noise, sample-and-hold, modulation VCA ----------------------------------------

void CVq40Dsp::NoiseSource() noexcept {
    uint32_t r = m_noiseRegister;
    for (int v = 0; v < m_voicesInUse; ++v) {
        // A shift register feeds back from bit 30, and each voice takes the next bit of the same
        // sequence. The register must start with a set bit among its low 31, since from zero it
        // would stay at zero.
        const uint32_t bit = (r >> 30) & 1u;
        m_block[v / 4]->noiseRaw[v % 4] = bit ? 0.06f : -0.06f;
        r = (r << 1) ^ (bit * 8393u);
    }
    m_noiseRegister = r;
}

void CVq40Dsp::Noise() noexcept {
    for (int v = 0; v < m_voicesInUse; ++v) {
        VOICE_PARAM& b = *m_block[v / 4];
        const int l = v % 4;
        const float k1 = b.noisePole1[l], k2 = b.noisePole2[l];
        // NoiseSource must run first to supply noiseRaw. The output also serves as the filter's
        // state, so writing outNoise elsewhere would disturb the filter.
        const float y1 = k1 * b.outNoise[l] + (1.0f - k1) * b.noiseRaw[l];
        b.outNoise[l] = y1;
        b.noiseFloor[l] = 1e-4f * y1;
        b.outSlowNoise[l] = k2 * b.outSlowNoise[l] + (1.0f - k2) * std::clamp(30.0f * y1, -1.0f, 1.0f);
    }
}

void CVq40Dsp::SampleHold() noexcept {
    const bool released = m_block[0]->released[0] != 0.0f;
    for (int v = 0; v < m_voicesInUse; ++v) {
        VOICE_PARAM& b = *m_block[v / 4];
        const int l = v % 4;
        const float* clock = b.patch[kSampleHoldClkIn];
        // The output follows its input with no clock patched, with a momentary clock released, or
        // with the clock at 0.087 or above. Otherwise it holds. While following, m_shLag is the
        // share of the old distance that remains.
        const bool follow =
            !clock || (IsMomentary(clock) && released) || PatchValue(b, kSampleHoldClkIn, l, 0.0f) >= 0.087f;
        if (follow) {
            const float in = PatchValue(b, kSampleHoldIn, l, 0.0f);
            b.outSampleHold[l] = in + (b.outSampleHold[l] - in) * m_shLag;
        }
    }
}

void CVq40Dsp::MVCA() noexcept {
    for (int v = 0; v < m_voicesInUse; ++v) {
        VOICE_PARAM& b = *m_block[v / 4];
        const int l = v % 4;
        if (!b.patch[kVcaIn]) {
            // Clearing the smoothed gain makes the level rise from 0 when a cable is plugged in.
            b.mvcaSmooth[l] = 0.0f;
            b.outMvca[l] = 0.0f;
            continue;
        }
        // A control voltage of 0.4 already gives full gain.
        const float a = std::clamp(2.5f * PatchValue(b, kVcaCtrlIn, l, 0.0f), 1e-5f, 1.0f);
        // The smoothing speed depends on the gain itself: a = 0.5 reads entry 512, and a = 1 reads
        // entry 1024.
        const float c = m_mvcaTbl[std::clamp(int(1024.0f * a), 0, 1024)];
        b.mvcaCoef[l] = c;
        b.mvcaSmooth[l] = a + (b.mvcaSmooth[l] - a) * c;
        b.outMvca[l] = PatchValue(b, kVcaIn, l, 0.0f) * b.mvcaSmooth[l];
    }
}
