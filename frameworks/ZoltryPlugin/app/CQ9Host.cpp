/*
 * Renders the instrument one block at a time and holds the state that rendering needs.
 * Construction allocates the records and effect sections and then runs Initialize; audio
 * additionally needs a successful SetBlockSize, because Render_ returns early without its buffers.
 * Each process call handles pending input first, then Render_ runs the tone generator, insert
 * sections, master section and output mix in that order. The tone generator and the effects have
 * separate locks, and Render_ copies the mixer's settings under the first so that it can release
 * it before taking the second. Fade and output gains are kept between blocks, so a change ramps
 * instead of jumping.
 */
#include "CQ9Host.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CQ9InitRecords.h"
#include "app/PathResolver.h"
#include "app/Q9Preset.h"
#include "fx/CQ9fx.h"
#include "synth/Lane4.h"

namespace velmar::q9app {

namespace lane4 = velmar::sorvik::plugin::synth::lane4;

// Counts the hosts alive in the process; the destructor uses it to tell when the shared gPreset
// can go.
int32_t CQ9Host::sm_iInstanceCount = 0;
Q9Preset* CQ9Host::gPreset = nullptr;

// Failures here don't throw: they clear m_bValid, which IsValid reports, and construction carries
// on, so later steps must cope with missing pieces.
CQ9Host::CQ9Host(CQHSHostOwner* owner) : CQHSHost(owner), m_pOwnerCopy(owner) {
    ++sm_iInstanceCount;
    // The first host creates the preset object and later hosts reuse it, each through its own
    // m_pPreset pointer.
    if (!gPreset)
        gPreset = new (std::nothrow) Q9Preset();
    m_pPreset = gPreset;
    m_pGlobal = static_cast<tagQ9GlobalParam*>(std::malloc(sizeof(tagQ9GlobalParam)));
    if (!AllocateBanks_())
        m_bValid = false;
    if (!m_pPreset || !m_pGlobal) {
        m_bValid = false;
        // Falls back to the shared initial record so that the pointer is not null. The destructor
        // recognises this address and doesn't free it.
        if (!m_pGlobal)
            m_pGlobal = const_cast<tagQ9GlobalParam*>(&CQ9InitRecords::sm_mInitGlobalParam);
    } else {
        std::memcpy(m_pGlobal, &CQ9InitRecords::sm_mInitGlobalParam, sizeof(tagQ9GlobalParam));
    }
    // The engine's own rate, which the tempo-synced MGs are computed for from the start.
    CQHSHost::SetSampleRate(31250.0f);
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        m_TG.SetSampleRate(31250.0f);
    }
    CreateFxSections_();
    Initialize();
    // m_fTempo has 0 as its initial value and SetTempo returns early on an equal tempo, so this
    // first real value is what gets the durations computed.
    SetTempo(120.0f);
}

CQ9Host::~CQ9Host() {
    FreeEngineBuffers_();
    for (auto& fx : m_apFx) {
        delete fx;
        fx = nullptr;
    }
    // The count still includes this host because it is lowered at the end, so 1 means that no
    // other host uses the preset.
    if (sm_iInstanceCount == 1) {
        delete gPreset;
        gPreset = nullptr;
    }
    RemoveAllListeners();
    if (m_pGlobal != &CQ9InitRecords::sm_mInitGlobalParam)
        std::free(m_pGlobal);
    m_pGlobal = nullptr;
    m_pOwnerCopy = nullptr;
    --sm_iInstanceCount;
}

void CQ9Host::Initialize() {
    m_fOutputGain = 1.0f;
    m_fCurrentOutputGain = 1.0f;
    m_fMasterVolume = 1.0f;
    // Zero gains make every part start silent and fade in with the first rendered blocks.
    std::memset(m_afPartFadeGain, 0, sizeof m_afPartFadeGain);
    std::memset(m_aiPartHold, 0, sizeof m_aiPartHold);
    m_iGlobalHold = 0;
    // 0x1FF sets bits 0 to 8, one for each of the nine parts.
    m_wAudibleParts = 0x1FF;
    const COMBI& combi = CQ9InitRecords::sm_mInitCombiParam;
    std::memcpy(m_TgData.name, combi.name, sizeof m_TgData.name);
    m_TgData.mfx = combi.mfx;
    for (int p = 0; p < kParts; ++p) {
        m_TgData.timbre[p] = CQ9InitRecords::sm_mInitTimbreParam;
        m_TgData.prog[p] = CQ9InitRecords::sm_mInitTgProgParam;
    }
    // Copies as many bytes as tail holds, starting at category, so both records must keep the same
    // layout from those fields on.
    std::memcpy(m_TgData.tail, combi.category, sizeof m_TgData.tail);
    m_CombiEdit = combi;
    m_MultiEdit = CQ9InitRecords::sm_mInitTgMultiParam;
    m_ProgModeEdit = CQ9InitRecords::sm_mInitTgProgModeParam;
    FillBanks_(true);
    InitializeHostState_();
    LoadPresetData();
    SetPageNoneAuthorized(4, false);
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        // The tone generator is handed the addresses of these records, and the lock keeps a render
        // from running it during the switch.
        m_TG.SetDataPtr(&m_TgData, m_pGlobal);
    }
    Suspend();
}

// The master section and one insert section per part; the host is invalid without them.
void CQ9Host::CreateFxSections_() {
    // A section that could not be allocated stays null, and Render_ then copies the signal past
    // it.
    for (auto& fx : m_apFx) {
        fx = new (std::nothrow) CQ9fx();
        if (!fx || !fx->IsValid())
            m_bValid = false;
    }
}

bool CQ9Host::LoadPresetData() {
    if (m_pPreset)
        m_pPreset->LoadPresetData();
    if (m_pBestProg) {
        // The bank is filled with initial programs first because LoadBest leaves it unchanged on
        // failure; the slots then still hold usable records. The load's result doesn't affect the
        // return value.
        for (int n = 0; n < kBestPrograms; ++n)
            m_pBestProg[n] = CQ9InitRecords::sm_mInitTgProgParam;
        m_bBestLoaded = false;
        LoadBest(PathResolver::ResolveSharedPath("preset_best.cards"));
    }
    return true;
}

// Works on a partly allocated set too, since freeing null does nothing. The zero size makes
// Render_ return at once.
void CQ9Host::FreeEngineBuffers_() {
    for (auto& buffer : m_apfBuffers) {
        std::free(buffer);
        buffer = nullptr;
    }
    m_iBufferSize = 0;
}

void CQ9Host::SetBlockSize(int n) {
    CQHSHost::SetBlockSize(n);
    // Asking for the current size again keeps the buffers and their contents, and pointers handed
    // out earlier stay valid.
    if (n == m_iBufferSize && m_apfBuffers[0])
        return;
    FreeEngineBuffers_();
    if (n <= 0)
        return;
    for (auto& buffer : m_apfBuffers) {
        buffer = static_cast<float*>(std::calloc(size_t(n), sizeof(float)));
        if (!buffer) {
            // One failure releases the whole set, so the buffers exist either all together or not
            // at all. A later successful call doesn't set m_bValid again.
            FreeEngineBuffers_();
            m_bValid = false;
            return;
        }
    }
    // Set only after the last allocation, so a size above zero means that all 80 buffers hold n
    // samples.
    m_iBufferSize = n;
}

void CQ9Host::GetVendorName(char* text, int size) {
    // snprintf cuts the name to fit and ends it with a zero; a size of 1 gives an empty string.
    if (text && size > 0)
        std::snprintf(text, size_t(size), "%s", "VELMAR");
}

void CQ9Host::GetPluginName(char* text, int size) {
    if (text && size > 0)
        std::snprintf(text, size_t(size), "%s", "Q9");
}

bool CQ9Host::PartFadesIn_(int part) const noexcept {
    // A part sounds only with no hold of its own, no global hold and its mask bit set. With mask
    // 0x1FB, bit 2 is clear and part 2 fades out. The mask is the copy Render_ takes for the
    // block, not the one the setter writes.
    return m_aiPartHold[part] == 0 && m_iGlobalHold == 0 && (m_wRenderAudibleParts >> part & 1) != 0;
}

void CQ9Host::SetPartHold(int part, bool hold) noexcept {
    if (part >= 0 && part < kParts)
        m_aiPartHold[part] = hold ? 1 : 0;
}

float CQ9Host::GetPartFadeGain(int part) const noexcept {
    return part >= 0 && part < kParts ? m_afPartFadeGain[part] : 0.0f;
}

float* CQ9Host::GetToneGeneratorBuffer(int part, int channel) const noexcept {
    if (part < 0 || part >= kParts || channel < 0 || channel > 3)
        return nullptr;
    // Four channels per part from index 0: part 3, channel 2 is buffer 14. The result is null
    // until SetBlockSize has allocated, and it dangles once the size changes.
    return m_apfBuffers[4 * part + channel];
}

// One engine block: parts through their insert sections, sends through the master
// section, direct outputs and returns onto the output buses with click-free fades, then
// the output gain.
void CQ9Host::Render_(float** out, int n, bool add) {
    if (!out || n <= 0 || n > m_iBufferSize || !m_apfBuffers[0])
        return;
    // m_iMasterOutputNum counts the stereo pairs beyond the first, so 0 gives 2 channels and 3
    // gives 8.
    const int outs = 2 * m_iMasterOutputNum + 2;
    // The 80 buffers split into 36 for tone generator output (9 parts of 4 channels), 36 for
    // insert output, 4 for sends and 4 for master returns. The offsets below must change together
    // with kEngineBufferCount.
    float** tg = m_apfBuffers;
    float** ifx = m_apfBuffers + 36;
    float** send = m_apfBuffers + 72;
    float** mfx = m_apfBuffers + 76;
    const size_t bytes = sizeof(float) * size_t(n);
    if (!add) {
        for (int c = 0; c < outs; ++c)
            std::memset(out[c], 0, bytes);
    }
    // The sends are cleared in both modes because every part adds into them.
    for (int c = 0; c < 4; ++c)
        std::memset(send[c], 0, bytes);

    bool active[8] = {};
    uint32_t activity = 0;
    TIMBRE timbres[kParts];
    uint8_t oscMode[kParts];
    MASTER_FX mfxRouting;
    float outputGain = 1.0f;
    bool insertFxOff = false, masterFxOff = false;
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        m_TG.ProcessReplacing(nullptr, tg, n);
        activity = m_TG.GetActivity();
        // What the mixer reads of the performance, taken while no edit can change it.
        for (int p = 0; p < kParts; ++p) {
            timbres[p] = m_TgData.timbre[p];
            oscMode[p] = m_TgData.prog[p].oscMode;
        }
        mfxRouting = m_TgData.mfx;
        // The fades read this copy, so a mask change during the block waits for the next one.
        m_wRenderAudibleParts = m_wAudibleParts;
        outputGain = m_fOutputGain;
        insertFxOff = m_pGlobal->insertFxOff != 0;
        masterFxOff = m_pGlobal->masterFxOff != 0;
    }
    // Output pairs carrying a sounding part.
    for (int p = 0; p < kParts; ++p) {
        // Activity holds two bits per part, AB then CD, so part 3's CD pair is bit 7. Bus numbers
        // start at 1, and 0 means no bus, hence the minus one when marking the pair.
        const int buses[2] = {timbres[p].busAB, timbres[p].busCD};
        for (int k = 0; k < 2; ++k)
            if ((activity >> (2 * p + k) & 1) && buses[k] > 0 && buses[k] <= 8)
                active[buses[k] - 1] = true;
    }
    bool masterBusActive[2] = {};
    {
        // Taken after the tone-generator lock is released, so this function doesn't hold both and
        // effect processing doesn't hold up incoming MIDI.
        std::lock_guard<std::recursive_mutex> lock(EffectLock());
        for (int p = 0; p < kParts; ++p) {
            const TIMBRE& t = timbres[p];
            // A part that is off leaves old samples in its insert buffers; the direct-output loop
            // skips it by the same test, so they are not heard.
            if (t.IsOff())
                continue;
            const bool effectsOn = !insertFxOff && t.ifxSwitch != 0;
            if (CQ9fx* section = m_apFx[1 + p]) {
                // Called even with effects off, because the sends and direct outputs read the
                // section's output buffers.
                section->processReplacing(tg + 4 * p, ifx + 4 * p, n, effectsOn ? 1 : 0);
                if (section->IsFxBusActivated(0) && t.busAB > 0 && t.busAB <= 8)
                    active[t.busAB - 1] = true;
                if (section->IsFxBusActivated(1) && t.busCD > 0 && t.busCD <= 8)
                    active[t.busCD - 1] = true;
            } else {
                for (int c = 0; c < 4; ++c)
                    std::memcpy(ifx[4 * p + c], tg[4 * p + c], bytes);
            }
            // The factor is about 1/99, so a send of 99 gives unity and 50 gives about 0.505.
            const float s1 = float(t.send[0]) * 0.01010101f, s2 = float(t.send[1]) * 0.01010101f;
            const bool drum = oscMode[p] > 1;
            // Sends are stereo: bus A is send[0..1], bus B send[2..3].
            float** d1 = send + (t.sendDestination[0] ? 2 : 0);
            float** d2 = send + (t.sendDestination[1] ? 2 : 0);
            // With oscMode above 1 the second send reads channels 2 and 3; otherwise both sends
            // read channels 0 and 1.
            float* const* src2 = ifx + 4 * p + (drum ? 2 : 0);
            const bool in = PartFadesIn_(p);
            // Works on a local copy and doesn't store it back: the direct-output loop must start
            // from the same gain to follow the same ramp, and it saves the end value.
            float g = m_afPartFadeGain[p];
            // Samples from `from` on, each at the gain gainAt gives.
            auto sendRun = [&](int from, auto gainAt) {
                for (int i = from; i < n; ++i) {
                    const float gi = gainAt();
                    d1[0][i] += ifx[4 * p][i] * s1 * gi;
                    d1[1][i] += ifx[4 * p + 1][i] * s1 * gi;
                    d2[0][i] += src2[0][i] * s2 * gi;
                    d2[1][i] += src2[1][i] * s2 * gi;
                }
            };
            if (FadeHolds(g, in)) {
                // At one gain, four samples a step: each send pair's sums are added in the
                // loop's order, so the two sends may share a pair.
                using lane4::F4;
                const F4 a1 = lane4::Splat(s1), a2 = lane4::Splat(s2), gain = lane4::Splat(g);
                int i = 0;
                for (; i + 4 <= n; i += 4) {
                    lane4::Store(d1[0] + i, lane4::Load(d1[0] + i) + lane4::Load(ifx[4 * p] + i) * a1 * gain);
                    lane4::Store(d1[1] + i,
                                 lane4::Load(d1[1] + i) + lane4::Load(ifx[4 * p + 1] + i) * a1 * gain);
                    lane4::Store(d2[0] + i, lane4::Load(d2[0] + i) + lane4::Load(src2[0] + i) * a2 * gain);
                    lane4::Store(d2[1] + i, lane4::Load(d2[1] + i) + lane4::Load(src2[1] + i) * a2 * gain);
                }
                // Handles the samples left over from the groups of four: with n = 30, the loop
                // above does 28 and this does 2.
                sendRun(i, [&] { return g; });
            } else
                sendRun(0, [&] { return g = FadeStep(g, in); });
        }
        if (CQ9fx* master = m_apFx[0]) {
            master->processReplacing(send, mfx, n, masterFxOff ? 0 : 1);
            // Asked under the lock, so an edit never overlaps the query.
            masterBusActive[0] = master->IsFxBusActivated(0);
            masterBusActive[1] = master->IsFxBusActivated(1);
        } else {
            // Without a master section the sends go straight to the returns, and masterBusActive
            // stays false.
            for (int c = 0; c < 4; ++c)
                std::memcpy(mfx[c], send[c], bytes);
        }
    }
    // Master returns.
    {
        const bool in = m_iGlobalHold == 0;
        // Both pairs follow the same ramp from the stored gain.
        const float r0 = m_fMasterReturnGain;
        float r = r0;
        for (int k = 0; k < 2; ++k) {
            const int b = mfxRouting.bus[k];
            const float level = float(mfxRouting.level[k]) * 0.01010101f;
            r = r0;
            if (FadeHolds(r, in)) {
                // Returns aimed past the available outputs are dropped: with 2 channels, bus 1
                // passes (0 < 2) and bus 2 does not (2 < 2).
                if (b > 0 && 2 * (b - 1) < outs) {
                    float* oL = out[2 * (b - 1)];
                    float* oR = out[2 * (b - 1) + 1];
                    const float* mL = mfx[2 * k];
                    const float* mR = mfx[2 * k + 1];
                    for (int i = 0; i < n; ++i) {
                        oL[i] += mL[i] * r * level;
                        oR[i] += mR[i] * r * level;
                    }
                }
            } else {
                for (int i = 0; i < n; ++i) {
                    // The gain steps even when the pair has no valid bus, because the end value is
                    // stored for the next block.
                    r = FadeStep(r, in);
                    if (b > 0 && 2 * (b - 1) < outs) {
                        out[2 * (b - 1)][i] += mfx[2 * k][i] * r * level;
                        out[2 * (b - 1) + 1][i] += mfx[2 * k + 1][i] * r * level;
                    }
                }
            }
            if (b > 0 && 2 * (b - 1) < outs && masterBusActive[k])
                active[b - 1] = true;
        }
        m_fMasterReturnGain = r;
    }
    // Direct outputs.
    for (int p = 0; p < kParts; ++p) {
        const TIMBRE& t = timbres[p];
        if (t.IsOff())
            continue;
        const bool drum = oscMode[p] == 2;
        const bool in = PartFadesIn_(p);
        const int busAB = t.busAB, busCD = t.busCD;
        float g = m_afPartFadeGain[p];
        const bool toAB = busAB > 0 && 2 * (busAB - 1) < outs;
        const bool toCD = drum && busCD > 0 && 2 * (busCD - 1) < outs;
        if (FadeHolds(g, in)) {
            // A settled fade: the pairs add at one gain, a pair at a time.
            auto add = [&](int bus, int channel) {
                // Inside this branch the lambda's name hides the function's own add flag.
                float* oL = out[2 * (bus - 1)];
                float* oR = out[2 * (bus - 1) + 1];
                const float* xL = ifx[4 * p + channel];
                const float* xR = ifx[4 * p + channel + 1];
                for (int i = 0; i < n; ++i) {
                    oL[i] += xL[i] * g;
                    oR[i] += xR[i] * g;
                }
            };
            if (toAB)
                add(busAB, 0);
            if (toCD)
                add(busCD, 2);
        } else {
            for (int i = 0; i < n; ++i) {
                // One step per sample serves both pairs, which keeps AB and CD at equal gain.
                g = FadeStep(g, in);
                if (toAB) {
                    out[2 * (busAB - 1)][i] += ifx[4 * p][i] * g;
                    out[2 * (busAB - 1) + 1][i] += ifx[4 * p + 1][i] * g;
                }
                if (toCD) {
                    out[2 * (busCD - 1)][i] += ifx[4 * p + 2][i] * g;
                    out[2 * (busCD - 1) + 1][i] += ifx[4 * p + 3][i] * g;
                }
            }
        }
        // The one place where the part's fade moves on, once per block after both the sends and
        // the direct outputs have used it.
        m_afPartFadeGain[p] = g;
    }
    // Output gain, ramped to its target over 32 samples.
    const float target = add ? outputGain : outputGain * m_fMasterVolume;
    const float start = m_fCurrentOutputGain;
    for (int c = 0; c < outs; ++c) {
        for (int i = 1; i <= n; ++i) {
            float v = out[c][i - 1] * (start + float(i) * (target - start) / 32.0f);
            // Values under 0.00001 in size become exact zeros, so decaying signals end in true
            // silence.
            out[c][i - 1] = std::fabs(v) < 1e-5f ? 0.0f : v;
        }
    }
    m_fCurrentOutputGain = target;
    for (int q = 0; q <= m_iMasterOutputNum; ++q) {
        if (m_pOwnerCopy) {
            // Both channels of a pair get the same flag: q = 1 reports channels 2 and 3.
            m_pOwnerCopy->EnableOutputChannel(unsigned(2 * q), active[q]);
            m_pOwnerCopy->EnableOutputChannel(unsigned(2 * q + 1), active[q]);
        }
    }
}

void CQ9Host::VstProcessReplacing(float**, float** out, int n) {
    // These two calls come before Render_ so that whatever they change already applies to this
    // block.
    DrainGuiMidi_();
    DecodeEvents();
    Render_(out, n, false);
}

void CQ9Host::VstProcess(float**, float** out, int n) {
    DrainGuiMidi_();
    DecodeEvents();
    // Unlike the replacing form, this keeps what the output buffers hold and adds to it.
    Render_(out, n, true);
}

// MIDI reaches the tone generator at once; the host's own handling follows on the same
// thread, outside the lock.
void CQ9Host::MidiInProc(unsigned char status, unsigned char data1, unsigned char data2, int) {
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        // The caller's offset is dropped and 0 is passed, so a message has no position within the
        // block.
        m_TG.MidiEvents(status, data1, data2, 0);
    }
    MidiEvents(status, data1, data2, 0);
}

void CQ9Host::Resume() {
    {
        // The inner scope releases this lock before the effect lock is taken, as in Render_.
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        m_TG.Resume();
    }
    std::lock_guard<std::recursive_mutex> lock(EffectLock());
    for (auto* fx : m_apFx)
        if (fx)
            fx->Reset();
}

void CQ9Host::Suspend() {
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    m_TG.Suspend();
}

// Every voice of every part, the preview part included, fades out within 32 samples; the
// listeners hear a note off for every note, outside the lock.
void CQ9Host::SetPanic() {
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        for (int p = 0; p < kParts; ++p)
            m_TG.TimbreSoundOff(p);
    }
    for (int note = 0; note < 128; ++note)
        Notify([&](CQHSHostListener& l) { l.OnNoteOff(note, 0); });
}

// The host's tempo is the one every tempo-synced MG follows: the edits, loads, mode
// changes and restores all compute with it. The preview part follows from the buffer.
void CQ9Host::SetTempo(float tempo) {
    if (tempo == m_fTempo)
        return;
    m_fTempo = tempo;
    // While a browser layer is shown (any value but -1), parts 0 to 7 are computed from the tone
    // generator's buffer too.
    const int fromTgBuffer = m_iBrowserLayer != -1 ? 1 : 0;
    for (int part = 0; part < 8; ++part) {
        UpdatePitchMgDuration(part, tempo, fromTgBuffer);
        UpdateCutoffMgDuration(part, tempo, fromTgBuffer);
        UpdateVdaMgDuration(part, tempo, fromTgBuffer);
    }
    UpdatePitchMgDuration(8, tempo, 1);
    UpdateCutoffMgDuration(8, tempo, 1);
    UpdateVdaMgDuration(8, tempo, 1);
}

void CQ9Host::SetMasterVolume(float volume) {
    // Out-of-range volumes are clamped, so 1.5 becomes 1. Render_ picks the value up as part of
    // its gain target.
    m_fMasterVolume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
}

int CQ9Host::GetNumProgsInBank(int bank) const {
    // A bank outside the table gets the nearest end: -1 reads bank 0 (100 programs) and 60 reads
    // bank 41 (50).
    return m_aiProgNum[Q9Clamp(bank, 0, kBanks - 1)];
}

// The program reference of the tone generator's part: what sounds there.
int CQ9Host::GetCurrentBank(int part) const {
    // An invalid part answers 0, which is also a real bank number, so callers can't detect the
    // error from the result.
    return part >= 0 && part < kParts ? m_TgData.timbre[part].programBank : 0;
}

int CQ9Host::GetCurrentProgram(int part) const {
    return part >= 0 && part < kParts ? m_TgData.timbre[part].programNumber : 0;
}

} // namespace velmar::q9app
