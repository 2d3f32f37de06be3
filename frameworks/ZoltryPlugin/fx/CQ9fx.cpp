/*
 * Runs two effect slots over four channels, side by side or one after the other, with gains that
 * glide towards their targets. A new effect type or routing is only requested by setParameter,
 * which dries out the running effects and mutes gains; EndOfBlock_ makes the swap after a later
 * block. Values that arrive in between wait in a cache, from which ChangeFxType loads the new
 * effect. All effects of one slot share that slot's memory, so only the current one is run.
 */
#include "fx/CQ9fx.h"

#include <cmath>
#include <cstring>
#include <new>

#include "app/CParameter.h"

namespace velmar::q9app {

namespace {

constexpr float kActive = 3.0517578e-05f; // 2^-15

// Start values for the gains and their smoothing. The offset is added to each stored target and
// taken off again by Glide, so a target of zero is stored as 0.01.
tagQ9fxRoutingRam MakeInitRoutingRam() {
    tagQ9fxRoutingRam r{};
    for (int k = 0; k < 4; ++k) {
        r.inCoef[k] = 0.995f;
        r.mixCoef[k] = 0.995f;
        r.offset[k] = 0.01f;
        r.limit[k] = 0.998046875f;
        r.one[k] = 1.0f;
        r.minusOne[k] = -1.0f;
    }
    r.masterGain = 1.0f;
    r.masterCoef = 1.0f;
    return r;
}

inline float Clamp1(float v) noexcept {
    return v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v);
}

// Every sample is looked at, without an early exit, so that the loop vectorises.
bool PairActive(const float* a, const float* b, int n) noexcept {
    int any = 0;
    for (int i = 0; i < n; ++i)
        any |= int(std::fabs(a[i]) > kActive) | int(std::fabs(b[i]) > kActive);
    return any != 0;
}

// One step of a smoothed gain whose target is stored as (1 - a) T + c.
inline float Glide(float a, float g, float target, float c) noexcept {
    // Gives a g + (1 - a) T, which comes to rest at T. With a = 0.995, c = 0.01 and T = 1 the
    // stored target is 0.015: from 0 the gain goes to 0.005, then to 0.009975.
    return std::fma(a, g, target) - c;
}

bool ValidSlot(int slot) noexcept {
    return slot == 0 || slot == 1;
}

bool ValidDspId(int id) noexcept {
    return id >= 0 && id < CQ9fx::kDspParams;
}

} // namespace

// Minimum, maximum and default of each section parameter. Ids 0 and 1 are the slots' effect types,
// 6 and 7 the pans, where 0 is off, and 8 is the routing.
const tagQ9fxSectionSetting CQ9fx::sm_aParamSettings[kSectionParams] = {
    {0, 34, 0},   {0, 34, 0},   {0, 100, 50}, {0, 100, 50}, {0, 100, 50}, {0, 100, 50},
    {0, 101, 50}, {0, 101, 50}, {0, 2, 0},    {0, 1, 1},    {0, 1, 1},    {0, 0, 0}};

const tagQ9fxRoutingRam CQ9fx::sm_InitRoutingRam = MakeInitRoutingRam();

namespace {

float RegulateSetting(int id, float value) noexcept {
    const tagQ9fxSectionSetting& s = CQ9fx::sm_aParamSettings[id];
    // Equal bounds give no range to scale by; the last table row is such a case and is always 0.
    return s.minimum == s.maximum ? 0.0f : CParameter::Regulate(value, float(s.minimum), float(s.maximum));
}

int QuantizeSetting(int id, float normalised) noexcept {
    // The way back from RegulateSetting. The step count includes both ends: the routing, 0 to 2,
    // has three steps.
    const tagQ9fxSectionSetting& s = CQ9fx::sm_aParamSettings[id];
    return CParameter::Quantize(normalised, s.maximum - s.minimum + 1, s.minimum);
}

} // namespace

CQ9fx::CQ9fx() {
    m_pRouting = new (std::nothrow) tagQ9fxRoutingRam(sm_InitRoutingRam);
    if (m_pRouting)
        for (int k = 0; k < 8; ++k)
            m_pRouting->bufferPtr[k] = m_pRouting->buffer[k];
    // Values construction does not set start from the settings' defaults.
    for (int id = 2; id <= 7; ++id)
        m_afParam[id] = RegulateSetting(id, float(sm_aParamSettings[id].defaultValue));
    m_fMasterLevel = 1.0f;
    // This ends by setting the routing parameter, which dries out the effects and mutes the gains.
    // The three calls after it complete that change at once, without waiting for a block.
    CreateFxInstances();
    ChangeRoutingSelect();
    ChangeFxType(0);
    ChangeFxType(1);
}

CQ9fx::~CQ9fx() {
    DestroyFxInstances();
    delete m_pRouting;
}

void CQ9fx::CreateFxInstances() {
    for (int slot = 0; slot < kSlots; ++slot) {
        m_apRam[slot] = CQ9fxDsp::AllocDspRam();
        // Without its memory a slot has no instances (they would each allocate their own).
        if (!m_apRam[slot])
            continue;
        // Every type is created up front on the one memory block of its slot, so changing an
        // effect later allocates nothing here.
        for (int type = 0; type < kQ9fxTypes; ++type)
            m_apDsp[slot][type] = Q9fxType(type).create(m_apRam[slot], 1);
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        m_apCurrent[slot] = m_apDsp[slot][0];
        m_afParam[slot] = 0.0f;
        m_aiType[slot] = 0;
        ChangeFxType(slot);
    }
    if (m_pRouting)
        for (int k = 0; k < 4; ++k)
            m_pRouting->inTarget[k] = PreScaled_(m_pRouting->inCoef[k], 1.0f);
    // These go through setParameter and not straight into m_afParam, because the routing has side
    // effects.
    for (int id = 8; id <= 11; ++id)
        setParameter(id, RegulateSetting(id, float(sm_aParamSettings[id].defaultValue)));
}

void CQ9fx::DestroyFxInstances() {
    for (int slot = 0; slot < kSlots; ++slot) {
        m_apCurrent[slot] = nullptr;
        // The effects go before the memory they were created on. All pointers are cleared, so a
        // second call finds no effect left to delete.
        for (auto& dsp : m_apDsp[slot]) {
            delete dsp;
            dsp = nullptr;
        }
        CQ9fxDsp::FreeDspRam(m_apRam[slot]);
        m_apRam[slot] = nullptr;
    }
}

// True only if every allocation of the constructor succeeded. The other methods test for null
// themselves, so an object that failed here still passes audio through.
bool CQ9fx::IsValid() const noexcept {
    if (!m_pRouting || !m_Events.IsAllocated())
        return false;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!m_apRam[slot])
            return false;
        for (auto* dsp : m_apDsp[slot])
            if (!dsp)
                return false;
    }
    return true;
}

bool CQ9fx::getEffectName(char* text) {
    // Five bytes with the terminator. A null pointer is accepted and still answered with true.
    if (text)
        std::memcpy(text, "Q9FX", 5);
    return true;
}

bool CQ9fx::getVendorString(char* text) {
    if (text)
        std::memcpy(text, "VELMAR", 7);
    return true;
}

bool CQ9fx::getProductString(char* text) {
    return getEffectName(text);
}

float CQ9fx::PreScaled_(float coefficient, float target) const noexcept {
    // The form Glide expects. A level of 1 at coefficient 0.995 is stored as 0.005 + 0.01 = 0.015.
    // One offset serves for all channels, as they start out equal.
    return (1.0f - coefficient) * target + (m_pRouting ? m_pRouting->offset[0] : 0.01f);
}

void CQ9fx::SetInputTarget_(int pair, float level) noexcept {
    if (!m_pRouting || pair < 0 || pair > 1)
        return;
    for (int k = 2 * pair; k < 2 * pair + 2; ++k)
        m_pRouting->inTarget[k] = PreScaled_(m_pRouting->inCoef[k], level);
}

void CQ9fx::StoreSection_(int id, int step) {
    // Stores the quantised step, so reading the parameter back gives the snapped value and not the
    // one sent.
    m_afParam[id] = RegulateSetting(id, float(step));
}

float CQ9fx::GetCachedParameter(int slot, int id) const noexcept {
    return ValidSlot(slot) && ValidDspId(id) ? m_afCache[slot][id] : 0.0f;
}

void CQ9fx::setParameter(int index, float value) {
    // Host numbering: 0 to 11 are the section, 12 to 43 slot 0 and 44 to 75 slot 1. Index 50 is id
    // 6 of slot 1.
    if (index >= 12 && index < 12 + 2 * kDspParams) {
        const int slot = index < 44 ? 0 : 1;
        setFxParameter(slot, index - (slot == 0 ? 12 : 44), value);
        return;
    }
    if (index < 0 || index >= kSectionParams)
        return;
    const int step = QuantizeSetting(index, value);
    StoreSection_(index, step);
    switch (index) {
    case 0:
    case 1: {
        const int slot = index;
        // Only notes the new type. The old effect keeps running until EndOfBlock_ swaps it.
        m_aiType[slot] = step;
        if (m_apCurrent[slot])
            m_apCurrent[slot]->DryOutEffect();
        // In series both slots are fed from the first input pair, so that pair is muted whichever
        // slot changes.
        SetInputTarget_(m_iRouting == 0 ? slot : 0, 0.0f);
        // The cache starts from the defaults of the new type. Values sent before the swap
        // overwrite them and are loaded with the rest.
        if (CQ9fxDsp* next = m_apDsp[slot][step])
            for (int id = 0; id < kDspParams; ++id)
                m_afCache[slot][id] = next->GetParameterDefault(id);
        // In this routing the second input pair reaches slot 1 through the mix gains, so muting
        // the inputs alone would not silence it.
        if (slot == 1 && m_iRequestedRouting == 1)
            MuteMixLevel();
        break;
    }
    case 6:
    case 7:
        m_aiPan[index - 6] = step;
        UpdateMixLevel(index - 6, 0);
        break;
    case 8:
        m_iRequestedRouting = step;
        // ChangeFxType reloads both effects from the cache, so their present values are saved
        // before they are dried out. A slot already changing is skipped: its cache holds values
        // meant for the next effect.
        for (int slot = 0; slot < kSlots; ++slot) {
            CQ9fxDsp* dsp = m_apCurrent[slot];
            if (dsp && !dsp->IsChanging())
                for (int id = 0; id < kDspParams; ++id)
                    m_afCache[slot][id] = dsp->GetParameter(id);
        }
        m_afParam[6] = RegulateSetting(6, m_iRequestedRouting != 0 ? 11.0f : 1.0f);
        m_afParam[7] = RegulateSetting(7, 11.0f);
        for (auto* dsp : m_apCurrent)
            if (dsp)
                dsp->DryOutEffect();
        // EndOfBlock_ holds the new routing back until the input gains have faded;
        // ChangeRoutingSelect then raises them again.
        MuteMixLevel();
        MuteInputLevel();
        break;
    default:
        break;
    }
}

void CQ9fx::setFxParameter(int slot, int id, float value) {
    if (!ValidSlot(slot) || !ValidDspId(id))
        return;
    // During a change the value is kept for the next effect instead of going to the one fading
    // out.
    CQ9fxDsp* dsp = m_apCurrent[slot];
    if (!dsp || dsp->IsChanging())
        m_afCache[slot][id] = value;
    else
        dsp->SetParameter(id, value, 0);
}

float CQ9fx::getParameter(int index) {
    if (index >= 0 && index < kSectionParams)
        return m_afParam[index];
    if (index >= 12 && index < 12 + 2 * kDspParams) {
        const int slot = index < 44 ? 0 : 1;
        CQ9fxDsp* dsp = m_apCurrent[slot];
        return dsp ? dsp->GetParameter(index - (slot == 0 ? 12 : 44)) : 0.0f;
    }
    return 0.0f;
}

void CQ9fx::SetParameter(int slot, int id, int value, int sampleOffset) {
    // Slot 2 stands for the section itself; its parameters take effect without the sample offset.
    if (slot == 2) {
        if (id < 0 || id >= kSectionParams)
            return;
        // Bit 7 of a pan byte turns its pair on; 128 and below are off.
        if (id == 6 || id == 7)
            value = value > 128 ? (value & 0x7F) : 0;
        // A pan byte of 178 arrives as 178 & 0x7F = 50, is normalised here and quantised back to
        // step 50 by setParameter.
        setParameter(id, RegulateSetting(id, float(value)));
        return;
    }
    if (!ValidSlot(slot) || !ValidDspId(id))
        return;
    // The chosen type, not the running one, supplies the range: during a change the value belongs
    // to the next effect.
    CQ9fxDsp* instance = m_apDsp[slot][m_aiType[slot]];
    if (!instance)
        return;
    const float normalised = instance->RegulateParameter(id, value);
    CQ9fxDsp* dsp = m_apCurrent[slot];
    if (!dsp || dsp->IsChanging())
        m_afCache[slot][id] = normalised;
    else
        dsp->SetParameter(id, normalised, sampleOffset);
}

int CQ9fx::GetParameter(int slot, int id) {
    if (slot == 2)
        return id >= 0 && id < kSectionParams ? QuantizeSetting(id, m_afParam[id]) : 0;
    if (!ValidSlot(slot) || !ValidDspId(id))
        return 0;
    CQ9fxDsp* dsp = m_apCurrent[slot];
    if (!dsp || dsp->IsChanging()) {
        // Read back by the rules of the chosen type, matching the way SetParameter filled the
        // cache.
        CQ9fxDsp* instance = m_apDsp[slot][m_aiType[slot]];
        return instance ? instance->QuantizeParameter(id, m_afCache[slot][id]) : 0;
    }
    return dsp->QuantizeParameter(id, dsp->GetParameter(id));
}

int CQ9fx::GetFxDefaultParameter(int type, int id) {
    if (type < 0 || type >= kQ9fxTypes || !ValidDspId(id))
        return 0;
    // Either slot's instance will do, as the defaults are the type's own; slot 1 steps in when
    // slot 0 has no memory.
    CQ9fxDsp* instance = m_apDsp[0][type] ? m_apDsp[0][type] : m_apDsp[1][type];
    return instance ? instance->QuantizeParameter(id, instance->GetParameterDefault(id)) : 0;
}

void CQ9fx::Reset() {
    // Waiting events are applied first, so that their targets are kept. The gains then restart
    // from 0 and glide up to them.
    m_Events.ApplyAll();
    if (m_pRouting)
        for (int k = 0; k < 4; ++k)
            m_pRouting->inGain[k] = m_pRouting->mixGain[k] = 0.0f;
    for (auto* dsp : m_apCurrent)
        if (dsp)
            dsp->Reset();
}

void CQ9fx::SetMasterLevel(float level, int sampleOffset) {
    m_fMasterLevel = level;
    if (m_pRouting)
        AddEventFloat(sampleOffset, &m_pRouting->masterTarget,
                      (1.0f - m_pRouting->masterCoef) * level * level + m_pRouting->offset[0]);
}

void CQ9fx::ChangeRoutingSelect() {
    // Has to come first: ChangeFxType and SetInputLevel choose the input pair by the routing in
    // force.
    m_iRouting = m_iRequestedRouting;
    SetInputTarget_(0, 1.0f);
    SetInputTarget_(1, 1.0f);
    UpdateMixLevel(0, 0);
    UpdateMixLevel(1, 0);
}

void CQ9fx::ChangeFxType(int slot) {
    if (!ValidSlot(slot))
        return;
    // An out-of-range type falls back to type 0 instead of reading past the table.
    const int type = m_aiType[slot] >= 0 && m_aiType[slot] < kQ9fxTypes ? m_aiType[slot] : 0;
    CQ9fxDsp* dsp = m_apDsp[slot][type];
    m_apCurrent[slot] = dsp;
    if (dsp) {
        // The memory was last used by another effect of this slot, so the new one takes it over
        // and is reset before it gets parameters.
        dsp->SetRam(m_apRam[slot]);
        dsp->Reset();
        dsp->OnFxChanged();
        // Ids 3 and 4 are sent twice, default first; the cached value from the loop is the one
        // that stays.
        dsp->SetParameter(3, dsp->GetParameterDefault(3), 0);
        dsp->SetParameter(4, dsp->GetParameterDefault(4), 0);
        for (int id = 3; id < kDspParams; ++id)
            dsp->SetParameter(id, m_afCache[slot][id], 0);
    }
    // Lifts the mute that setParameter set, on the first pair in series. The two mix updates bring
    // back the pan gains in the same way.
    SetInputTarget_(m_iRouting == 0 ? slot : 0, 1.0f);
    UpdateMixLevel(0, 0);
    UpdateMixLevel(1, 0);
}

void CQ9fx::SetInputLevel(int pair, float level) {
    SetInputTarget_(m_iRouting == 0 ? pair : 0, level);
}

void CQ9fx::UpdateMixLevel(int pair, int sampleOffset) {
    if (!m_pRouting || pair < 0 || pair > 1)
        return;
    const int k = m_aiPan[pair];
    float left = 0.0f, right = 0.0f;
    // Steps 1 to 101 select table entries 0 to 100. Step 0 is off and leaves both gains at 0.
    if (k >= 1 && k <= 101) {
        right = CQ9fxDsp::sm_afPanMixTable[k - 1] + m_afPanExtra[pair][0] * m_afPanExtra[pair][1];
        // The right gain is held between 0 and 0.998046875 and the left gets the remainder, so
        // their sum is constant: right 0.25 leaves left 0.748046875.
        right = right < 0.0f ? 0.0f : (right > 0.998046875f ? 0.998046875f : right);
        left = 0.998046875f - right;
    }
    // Gains 0 and 1 belong to the first pair, 2 and 3 to the second, left before right. The change
    // is queued and takes effect when its sample is decoded.
    AddEventFloat(sampleOffset, &m_pRouting->mixTarget[2 * pair],
                  PreScaled_(m_pRouting->mixCoef[2 * pair], left));
    AddEventFloat(sampleOffset, &m_pRouting->mixTarget[2 * pair + 1],
                  PreScaled_(m_pRouting->mixCoef[2 * pair + 1], right));
}

void CQ9fx::MuteMixLevel() noexcept {
    // The offset alone is the stored form of 0. It is written directly, not queued, so the fade
    // starts with the next sample rendered.
    if (m_pRouting)
        for (float& t : m_pRouting->mixTarget)
            t = m_pRouting->offset[0];
}

void CQ9fx::MuteInputLevel() noexcept {
    if (m_pRouting)
        for (float& t : m_pRouting->inTarget)
            t = m_pRouting->offset[0];
}

bool CQ9fx::InputLevelsMuted() const noexcept {
    if (!m_pRouting)
        return true;
    // A gain approaches 0 without a fixed end, so 0.01 counts as muted. At coefficient 0.995 a
    // fade from 1 gets there after about 919 samples.
    for (float g : m_pRouting->inGain)
        if (g > 0.01f)
            return false;
    return true;
}

bool CQ9fx::FxInputsMuted(int slot) const noexcept {
    if (!m_pRouting)
        return true;
    const tagQ9fxRoutingRam& r = *m_pRouting;
    if (slot == 0)
        return r.inGain[0] <= 0.01f;
    if (m_iRouting == 0)
        return r.inGain[2] <= 0.01f;
    // In series slot 1 hears the first pair by way of slot 0 and whatever the mix gains let
    // through, so both have to be down.
    return r.inGain[0] <= 0.01f && r.mixGain[1] <= 0.01f && r.mixGain[3] <= 0.01f;
}

bool CQ9fx::BothFxInputsMuted() const noexcept {
    if (!m_pRouting)
        return true;
    if (m_iRouting == 0)
        return FxInputsMuted(0) && m_pRouting->inGain[2] == 0.0f;
    return FxInputsMuted(0) && FxInputsMuted(1);
}

void CQ9fx::AddEventFloat(int sampleOffset, float* target, float value) noexcept {
    tagQ9fxDspScalar scalar;
    scalar.f = value;
    m_Events.Add(sampleOffset, target, scalar);
}

void CQ9fx::DecodeEvent(int sample) noexcept {
    m_Events.Decode(sample);
}

void CQ9fx::ClearAllEvents() noexcept {
    m_Events.Clear();
}

bool CQ9fx::IsFxBusActivated(int bus) {
    const bool slot0 = m_aiSilence[0] < kIdle, slot1 = m_aiSilence[1] < kIdle;
    if (bus == 0)
        return slot0 || slot1;
    // In series the second bus reports the activity of the second input pair, which RoutingSeries_
    // notes; in parallel it is slot 1's own.
    if (bus == 1)
        return m_iRouting != 0 ? m_iSecondPairActive != 0 : slot1;
    return false;
}

// Calls longer than the work buffers are rendered 32 samples at a time.
void CQ9fx::processReplacing(float** inputs, float** outputs, int count, int effectsOn) {
    if (!inputs || !outputs || count <= 0)
        return;
    // Each array must hold four channel pointers.
    for (int done = 0; done < count; done += kBlock) {
        const int n = count - done < kBlock ? count - done : kBlock;
        float* in[4];
        float* out[4];
        for (int c = 0; c < 4; ++c) {
            in[c] = inputs[c] + done;
            out[c] = outputs[c] + done;
        }
        ProcessBlock_(in, out, n, effectsOn);
    }
}

void CQ9fx::ProcessBlock_(float** in, float** out, int n, int effectsOn) {
    const size_t bytes = sizeof(float) * size_t(n);
    // The outputs are cleared before the inputs are read, so they must be separate buffers. Both
    // routings rely on the zeros where they write nothing, as for an idle slot 1 in parallel.
    for (int c = 0; c < 4; ++c)
        std::memset(out[c], 0, bytes);
    if (!m_pRouting) {
        for (int c = 0; c < 4; ++c)
            std::memcpy(out[c], in[c], bytes);
        return;
    }
    if (m_iRouting == 0)
        RoutingParallel_(in, out, n, effectsOn != 0);
    else
        RoutingSeries_(in, out, n, effectsOn != 0, m_iRequestedRouting != 1);
    for (auto* dsp : m_apCurrent)
        if (dsp)
            dsp->ClearAllEvents();
    // Cleared before EndOfBlock_, not after: a swap there queues new mix targets through
    // UpdateMixLevel, and these must last into the next block.
    ClearAllEvents();
    EndOfBlock_();
}

// Events due, input gains advanced, inputs scaled into the work buffers, sample by sample.
// Gains at their resting value with no event waiting stay where they are, so the block
// needs one multiply per sample.
void CQ9fx::Prologue_(float** in, int n, int channels) noexcept {
    tagQ9fxRoutingRam& r = *m_pRouting;
    // A waiting event could move a target in the middle of the block, so resting gains alone are
    // not enough for the short path.
    if (m_Events.Count() == 0 && GainsSettled_(r.inGain, r.inCoef, r.inTarget)) {
        for (int k = 0; k < channels; ++k)
            for (int i = 0; i < n; ++i)
                r.buffer[k][i] = r.inGain[k] * in[k][i];
        return;
    }
    for (int i = 0; i < n; ++i) {
        // Decoded before the gains move, so that a new target counts from its own sample on.
        DecodeEvent(i);
        // All four gains advance even when only two channels are scaled. InputLevelsMuted looks at
        // all four, and a routing change would never get through if two stood still.
        for (int k = 0; k < 4; ++k)
            r.inGain[k] = Glide(r.inCoef[k], r.inGain[k], r.inTarget[k], r.offset[k]);
        for (int k = 0; k < channels; ++k)
            r.buffer[k][i] = r.inGain[k] * in[k][i];
    }
}

bool CQ9fx::GainsSettled_(const float* gain, const float* coefficient, const float* target) const noexcept {
    // Compared exactly, without a tolerance: the short path is taken only when another step would
    // change nothing, so it gives the same output.
    for (int k = 0; k < 4; ++k)
        if (Glide(coefficient[k], gain[k], target[k], m_pRouting->offset[k]) != gain[k])
            return false;
    return true;
}

void CQ9fx::AdvanceMixGains_() noexcept {
    tagQ9fxRoutingRam& r = *m_pRouting;
    for (int k = 0; k < 4; ++k)
        r.mixGain[k] = Glide(r.mixCoef[k], r.mixGain[k], r.mixTarget[k], r.offset[k]);
}

bool CQ9fx::SlotRuns_(int slot) const noexcept {
    return m_aiSilence[slot] <= kIdle - 1;
}

void CQ9fx::CountSilence_(int slot, bool active) noexcept {
    // Counts silent blocks in a row and stops at kIdle, where the slot is no longer run. Any
    // activity starts it again.
    if (active)
        m_aiSilence[slot] = 0;
    else if (m_aiSilence[slot] < kIdle)
        ++m_aiSilence[slot];
}

// A slot without its memory never runs its effect: its input passes through.
void CQ9fx::RunSlot_(int slot, float** in, float** out, int channel, int n) {
    CQ9fxDsp* dsp = m_apCurrent[slot];
    if (dsp && m_apRam[slot] && dsp->GetRam()) {
        dsp->processReplacing(in, out, n, channel);
        return;
    }
    // Copies the pair beginning at channel. Slots often run in place, and then there is nothing to
    // copy.
    for (int c = channel; c < channel + 2; ++c)
        if (in[c] != out[c])
            std::memcpy(out[c], in[c], sizeof(float) * size_t(n));
}

void CQ9fx::RoutingParallel_(float** in, float** out, int n, bool on) {
    tagQ9fxRoutingRam& r = *m_pRouting;
    Prologue_(in, n, 4);
    float** buf = r.bufferPtr;
    if (on) {
        // Judged by the raw input, before the gains, so a slot wakes with its signal even while it
        // fades in.
        if (PairActive(in[0], in[1], n))
            m_aiSilence[0] = 0;
        if (PairActive(in[2], in[3], n))
            m_aiSilence[1] = 0;
        // An idle slot 0 leaves its scaled input in the buffer, and that goes on to the mix.
        if (SlotRuns_(0))
            RunSlot_(0, buf, buf, 0, n);
        if (SlotRuns_(1))
            RunSlot_(1, buf, out, 2, n);
        // Silence is counted on the effect's output, so a tail keeps the slot running after its
        // input has stopped.
        CountSilence_(0, PairActive(buf[0], buf[1], n));
        CountSilence_(1, PairActive(out[2], out[3], n));
    }
    // With effects off the second pair is mixed straight from the scaled input.
    const float* x = on ? out[2] : buf[2];
    const float* y = on ? out[3] : buf[3];
    if (GainsSettled_(r.mixGain, r.mixCoef, r.mixTarget)) {
        const float g0 = r.mixGain[0], g1 = r.mixGain[1], g2 = r.mixGain[2], g3 = r.mixGain[3];
        const float* b0 = buf[0];
        const float* b1 = buf[1];
        float* o0 = out[0];
        float* o1 = out[1];
        for (int i = 0; i < n; ++i) {
            // Each channel of the second pair goes to both sides: x by gains 0 and 1, y by gains 2
            // and 3.
            o0[i] = Clamp1(b0[i] + x[i] * g0 + y[i] * g2);
            o1[i] = Clamp1(b1[i] + x[i] * g1 + y[i] * g3);
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        AdvanceMixGains_();
        out[0][i] = Clamp1(buf[0][i] + x[i] * r.mixGain[0] + y[i] * r.mixGain[2]);
        out[1][i] = Clamp1(buf[1][i] + x[i] * r.mixGain[1] + y[i] * r.mixGain[3]);
    }
}

void CQ9fx::RoutingSeries_(float** in, float** out, int n, bool on, bool matrix) {
    tagQ9fxRoutingRam& r = *m_pRouting;
    // Only the first pair is scaled; the second is taken unscaled from the input further down.
    Prologue_(in, n, 2);
    float** buf = r.bufferPtr;
    if (on) {
        if (PairActive(in[0], in[1], n))
            m_aiSilence[0] = 0;
        m_iSecondPairActive = PairActive(in[2], in[3], n) ? 1 : 0;
        if (SlotRuns_(0))
            RunSlot_(0, buf, buf, 0, n);
        CountSilence_(0, PairActive(buf[0], buf[1], n));
    }
    if (GainsSettled_(r.mixGain, r.mixCoef, r.mixTarget)) {
        const float g0 = r.mixGain[0], g1 = r.mixGain[1], g2 = r.mixGain[2], g3 = r.mixGain[3];
        float* p0 = buf[0];
        float* p1 = buf[1];
        const float* q0 = in[2];
        const float* q1 = in[3];
        // The matrix form spreads slot 0's output over both sides by the four gains. The other
        // form keeps that output as it is and adds the second input pair.
        if (matrix) {
            for (int i = 0; i < n; ++i) {
                // Both samples are read before either is written, since the second line still
                // needs the old left value.
                const float b0 = p0[i], b1 = p1[i];
                p0[i] = Clamp1(g0 * b0 + g2 * b1);
                p1[i] = Clamp1(g1 * b0 + g3 * b1);
            }
        } else {
            for (int i = 0; i < n; ++i) {
                const float b0 = p0[i], b1 = p1[i];
                p0[i] = Clamp1(b0 + q0[i] * g0 + q1[i] * g2);
                p1[i] = Clamp1(b1 + q0[i] * g1 + q1[i] * g3);
            }
        }
    } else {
        for (int i = 0; i < n; ++i) {
            AdvanceMixGains_();
            const float b0 = buf[0][i], b1 = buf[1][i];
            if (matrix) {
                buf[0][i] = Clamp1(r.mixGain[0] * b0 + r.mixGain[2] * b1);
                buf[1][i] = Clamp1(r.mixGain[1] * b0 + r.mixGain[3] * b1);
            } else {
                buf[0][i] = Clamp1(b0 + in[2][i] * r.mixGain[0] + in[3][i] * r.mixGain[2]);
                buf[1][i] = Clamp1(b1 + in[2][i] * r.mixGain[1] + in[3][i] * r.mixGain[3]);
            }
        }
    }
    if (on) {
        // Slot 1 is woken by the mixed signal, so a tail of slot 0 or the second pair can start
        // it.
        if (PairActive(buf[0], buf[1], n))
            m_aiSilence[1] = 0;
        if (SlotRuns_(1))
            RunSlot_(1, buf, buf, 0, n);
        CountSilence_(1, PairActive(buf[0], buf[1], n));
    }
    const size_t bytes = sizeof(float) * size_t(n);
    // Clamped again because slot 1 may have raised the signal since the mix.
    for (int i = 0; i < n; ++i) {
        out[0][i] = Clamp1(buf[0][i]);
        out[1][i] = Clamp1(buf[1][i]);
    }
    // The second pair is also passed on unchanged. In the matrix form outputs 2 and 3 stay at
    // zero.
    if (!matrix) {
        std::memcpy(out[2], in[2], bytes);
        std::memcpy(out[3], in[3], bytes);
    }
}

void CQ9fx::EndOfBlock_() {
    auto timeToChange = [this](int slot) {
        return m_apCurrent[slot] != nullptr && m_apCurrent[slot]->IsTimeToChangeEffect();
    };
    auto driedOut = [this](int slot) {
        // An empty slot has nothing left to fade, so it counts as dried out, though timeToChange
        // is false for it.
        return m_apCurrent[slot] == nullptr || m_apCurrent[slot]->IsDriedOut();
    };
    if (m_iRouting != m_iRequestedRouting) {
        // An empty slot must not hold up a routing change, so it counts as ready.
        const bool ready0 = m_apCurrent[0] == nullptr || timeToChange(0);
        const bool ready1 = m_apCurrent[1] == nullptr || timeToChange(1);
        if (InputLevelsMuted() && ready0 && ready1) {
            // The routing comes first because ChangeFxType picks the input pair by it. Both
            // effects are reloaded from the cache even if their types stayed the same.
            ChangeRoutingSelect();
            ChangeFxType(0);
            ChangeFxType(1);
            // Starts the silence counts afresh, so that the new effects run even if the old ones
            // had gone idle.
            m_aiSilence[0] = m_aiSilence[1] = 0;
            m_iSecondPairActive = 0;
        }
        // While a routing change is pending no slot is changed alone; the type changes happen
        // together with it.
        return;
    }
    const bool changing0 = timeToChange(0), changing1 = timeToChange(1);
    if (changing0 && changing1) {
        if (BothFxInputsMuted() && driedOut(0) && driedOut(1)) {
            for (int slot = 0; slot < kSlots; ++slot) {
                ChangeFxType(slot);
                m_aiSilence[slot] = 0;
            }
        }
    } else if (changing0 || changing1) {
        const int slot = changing0 ? 0 : 1;
        if (FxInputsMuted(slot) && driedOut(slot)) {
            ChangeFxType(slot);
            m_aiSilence[slot] = 0;
        }
    }
    // Asks the current instances anew, since a swap above may have replaced them, and changes a
    // slot that still reports it is time.
    for (int slot = 0; slot < kSlots; ++slot) {
        if (timeToChange(slot)) {
            ChangeFxType(slot);
            m_aiSilence[slot] = 0;
        }
    }
}

} // namespace velmar::q9app
