// Engine frame: construction, voice layout, the time-stamped event ring, the two render
// loops with their output stages, and the status read-outs.
#include "CVq40Dsp.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

// Flushes denormals to zero for the length of a render call.
class DenormalGuard {
public:
#if defined(__SSE__)
    // The flags live in a per-thread CPU register, so the constructor stores the caller's setting
    // and the destructor puts it back unchanged. In 0x8040, bit 15 flushes tiny results to zero
    // and bit 6 reads tiny inputs as zero; without them, decaying filter and envelope tails could
    // slow a render call badly. On builds without SSE the class is empty and changes nothing.
    DenormalGuard() noexcept : saved_(_mm_getcsr()) {
        _mm_setcsr(saved_ | 0x8040);
    }
    ~DenormalGuard() {
        _mm_setcsr(saved_);
    }

private:
    unsigned saved_;
#endif
};

// Full scale in Q31: 2^31 stands for 1.0. kMaxQ31, one step below, is the ceiling of m_fadeFixed
// and keeps its square under 2^62, inside int64_t.
constexpr int64_t kOne = int64_t(1) << 31;
constexpr int64_t kMaxQ31 = kOne - 1;

uint32_t eventTime(long time) {
    return uint32_t(std::clamp<long>(time, 0, long(UINT32_MAX)));
}

} // namespace

CVq40Dsp::CVq40Dsp(float sampleRate, int numPoly) {
    // Must come before Setup, because LaneStartState reads fKbdCvTBL for the starting pitch of
    // every lane.
    BuildConstantTables();
    m_ram = new tagVq40DspRam{};
    std::memcpy(m_ram->constants, sm_mConstants, sizeof sm_mConstants);
    m_ram->kbdCvTable = fKbdCvTBL;
    m_ram->sawTable = &fSawTBL[0][0];
    m_ram->triTable = &fTriTBL[0][0];
    m_ram->pwOffsetTable = &fPwOffsetTBL[0][0];
    // These two point at arrays inside this object, so new contents reach the kernels without
    // touching m_ram again.
    m_ram->noteIncrement = m_noteInc;
    m_ram->fineTune = m_fineTbl;
    m_ram->engine = this;
    m_blocks = new VOICE_PARAM[kMaxBlocks]{};
    for (int k = 0; k < kMaxBlocks; ++k)
        m_block[k] = &m_blocks[k];
    // Entries 4 to 7 repeat the order of 0 to 3 with the ring variants, so adding 4 to an index
    // keeps the waveform. VCO1_PW fills both 2 and 6, as it has no separate ring variant.
    m_vco1Kernels[0] = &CVq40Dsp::VCO1_TRI_NO_RING;
    m_vco1Kernels[1] = &CVq40Dsp::VCO1_SAW_NO_RING;
    m_vco1Kernels[2] = &CVq40Dsp::VCO1_PW;
    m_vco1Kernels[3] = &CVq40Dsp::VCO1_NOISE_NO_RING;
    m_vco1Kernels[4] = &CVq40Dsp::VCO1_TRI_RING;
    m_vco1Kernels[5] = &CVq40Dsp::VCO1_SAW_RING;
    m_vco1Kernels[6] = &CVq40Dsp::VCO1_PW;
    m_vco1Kernels[7] = &CVq40Dsp::VCO1_NOISE_RING;
    m_vco2Kernels[0] = &CVq40Dsp::VCO2_SAW;
    m_vco2Kernels[1] = &CVq40Dsp::VCO2_PW50;
    m_vco2Kernels[2] = &CVq40Dsp::VCO2_PW05;
    m_vco2Kernels[3] = &CVq40Dsp::VCO2_RING;
    m_vco1Kernel = m_vco1Kernels[0];
    m_vco2Kernel = m_vco2Kernels[0];

    BuildEngineTables();

    // The filter and noise tables that LaneStartState copies into the lanes depend on the rate. If
    // Setup ran first, the lanes would start from zeroed coefficients.
    SetFs(sampleRate);
    m_numPoly = numPoly;
    m_numUnison = 1;
    Setup();

    std::fill(std::begin(m_heldNotes), std::end(m_heldNotes), 0);
    m_active = true;

    SetKeyPolyMode(0);
    SetKeyTriggerMode(0);
    SetPan(0);
    SetKeyTranspose(0);
    SetPitchBendRange(200);
    SetAnalog(0);
    SetUnisonDetune(0);
    SetExtModAtoVco1Pw(0);
    SetExtModAtoVco2Pitch(0);
    SetExtModAtoHpfFc(0);
    SetExtModAtoLpfFc(0);
    SetExtModAtoAmp(0);
    SetExtModBtoVcoTExt(0);
    SetExtModBtoHpfFc(0);
    SetExtModBtoHpfTExt(0);
    SetExtModBtoLpfFc(0);
    SetExtModBtoLpfTExt(0);
    // This and the next call each go through SetVoiceNum, which restarts the lanes. The engine
    // therefore leaves construction with one note group of one voice.
    SetNumPoly(1);
    SetNumUniPoly(1);
    SetUnisonSpread(0);
    SetExtAudioIn(0);
    SetEspAudioIn(0);

    // Runs after the layout and rate are in place, so the setters work on finished tables and
    // blocks.
    for (int id = 0; id < kNumParams; ++id)
        SetParameter(id, m_asVq40ParamDesc[id].def);
    SetGlobalParameter(0, 0.5f);
    for (int id = 2; id <= 13; ++id)
        SetGlobalParameter(id, 0.5f);

    SetExtModType(0, 0);
    SetExtModType(1, 0);
    ResetPatch();
    InitLedStatus();
    SetMgSync(0);
    SetMgPhaseCoef(0.0f);
    ResetMgPhase();
    m_mute = false;
    // Starting both fades at zero makes the first rendered samples rise from silence instead of
    // jumping to full level.
    m_fade = 0.0f;
    m_fadeFixed = 0;
    m_multipleTrigger = 0.33333f;
    std::fill(std::begin(m_triggerOut), std::end(m_triggerOut), 0.33333f);
    m_pitchOffset = 0.0f;
    m_octaveOffset = 0.0f;
    m_analogMixer = 0.0f;
    m_ready = true;
}

// m_block holds pointers into m_blocks, so deleting the array once releases all of them.
CVq40Dsp::~CVq40Dsp() {
    delete m_ram;
    delete[] m_blocks;
}

// ---- Voice layout ------------------------------------------------------------------

void CVq40Dsp::SetNumPoly(int n) {
    m_numPoly = n;
    SetVoiceNum();
}

void CVq40Dsp::SetNumUniPoly(int n) {
    m_numUnison = n;
    SetVoiceNum();
}

// Splits the requested voices into note groups, each sounding one note with several unison voices.
// With 7 voices and unison 2 there are 7 / 2 = 3 groups, 6 voices in use and (6 + 3) / 4 = 2
// blocks, the seventh voice staying idle. With 4 voices and unison 8 a single group takes all 4.
// The clamp to 32 keeps the result within the 8 blocks that exist.
void CVq40Dsp::ComputeLayout() {
    const int p = std::clamp(m_numPoly, 1, 32);
    const int u = std::clamp(m_numUnison, 1, 16);
    if (p > u) {
        m_noteGroups = p / u;
        m_voicesPerGroup = u;
        m_voicesInUse = u * m_noteGroups;
    } else {
        m_noteGroups = 1;
        m_voicesPerGroup = p;
        m_voicesInUse = p;
    }
    m_numBlocks = (m_voicesInUse + 3) / 4;
}

// Resets all eight blocks, not just those in use, so a later, larger layout finds no stale state.
// Any sounding note loses its envelope, phase and filter history.
void CVq40Dsp::LaneStartState() {
    for (VOICE_PARAM* block : m_block) {
        // Keep what the patch panel and the rate set; everything else starts afresh.
        const VOICE_PARAM keep = *block;
        // Clears every field, including flags and unisonDetune, which SetVoiceNum has to restore
        // afterwards. A field added to VOICE_PARAM starts at zero unless it is set below.
        std::memset(block, 0, sizeof *block);
        std::memcpy(block->patch, keep.patch, sizeof keep.patch);
        std::memcpy(block->patchStride, keep.patchStride, sizeof keep.patchStride);
        for (int l = 0; l < 4; ++l) {
            block->noisePole1[l] = m_noisePole1;
            block->noisePole2[l] = m_noisePole2;
            block->velocity[l] = keep.velocity[l];
            block->note[l] = 60;
            // Target and current value start equal, so there is no distance to glide at the start.
            block->kbdCvTarget[l] = block->kbdCv[l] = fKbdCvTBL[60];
            // The factor is 1 / 2^31, which maps a 31-bit random number onto 0 to 1. Separate
            // draws keep lanes and oscillators from starting in step, where they would add up to
            // one louder peak.
            block->vco1Phase[l] = float(std::rand()) * 4.656612873077393e-10f;
            block->vco2Phase[l] = float(std::rand()) * 4.656612873077393e-10f;
            block->eg1State[l] = 5;
            block->eg2State[l] = 5;
            block->hpfPrevIn[l] = 0.05f;
            block->lpfS1[l] = 0.05f;
            block->hpfPole[l] = m_hpfCoefTbl[0];
            block->hpfFbCoef[l] = m_fbCoefTbl[0];
            block->hpfCeil[l] = m_peakCeilTbl[0];
            block->hpfPeak[l] = 1e-5f;
            block->lpfPole[l] = m_lpfPoleTbl[0];
            block->lpfFbCoef[l] = m_fbCoefTbl[0];
            block->lpfCeil[l] = m_peakCeilTbl[0];
            block->lpfPeak[l] = 1e-5f;
            block->outEspGate[l] = 0.3602f;
            block->outKbdTrig[l] = 0.33333f;
            block->outEg1Minus[l] = 1.0f;
            // Taken from the current parameter, so a layout change doesn't lose its state: zero or
            // less gives 1, anything above gives 0.
            block->released[l] = m_params[37] <= 0 ? 1.0f : 0.0f;
            block->outWheel[l] = m_wheel - 0.6666f;
        }
    }
}

void CVq40Dsp::Setup() {
    ComputeLayout();
    ResetVoiceList();
    LaneStartState();
    // Written straight into m_smooth rather than through SetSmoothedTarget: these are the current
    // values from which smoothing departs.
    m_smooth[kSmMasterTune] = 3.0f;
    m_smooth[kSmPitchMg] = m_smooth[kSmPitchEg1] = 207.0f;
    m_smooth[kSmHpfMg] = m_smooth[kSmHpfEg2] = m_smooth[kSmLpfMg] = m_smooth[kSmLpfEg2] = 279.27274f;
    m_smooth[kSmPulseWidth] = 1.0f;
    m_smooth[kSmVco2Tune] = 36.0f;
    m_smooth[kSmVco1Level] = m_smooth[kSmVco2Level] = 1.0f;
    m_smooth[kSmHpfCutoff] = m_smooth[kSmLpfCutoff] = 128.0f;
    m_smooth[kSmHpfPeak] = m_smooth[kSmLpfPeak] = 0.0f;
    m_smooth[kSmSustain] = 1.0f;
    m_wheel = 0.6666f;
}

void CVq40Dsp::SetVoiceNum() {
    // Rebuilds the layout and then restores what the reset cleared, so the order of the steps
    // matters. It is not a gentle change: every lane restarts.
    ComputeLayout();
    LaneStartState();
    // In mode 1 just the first voice of each unison layer gets velocity 1. With 4 groups of 2,
    // those are voices 0 and 4, that is lane 0 of blocks 0 and 1. Other modes mark every voice in
    // use.
    if (m_keyPolyMode == 1) {
        for (int u = 0; u < m_voicesPerGroup; ++u) {
            const int v = u * m_noteGroups;
            m_block[v / 4]->velocity[v % 4] = 1;
        }
    } else {
        for (int v = 0; v < m_voicesInUse; ++v)
            m_block[v / 4]->velocity[v % 4] = 1;
    }
    // LaneStartState has zeroed the flags, so the patched state kept on the engine is written back
    // to every block.
    if (m_vcaIniGainPatched)
        for (auto* block : m_block)
            block->flags |= 0x10;
    SetUnisonDetune(m_unisonDetuneValue);
}

// ---- Event ring --------------------------------------------------------------------

void CVq40Dsp::PutEvent(long time, uint32_t type, int32_t a, int32_t b) {
    // One slot before the ring fills, every queued event is applied at once, whatever its time
    // stamp, to make room. Order is kept but timing is lost. The ring has no lock, and both this
    // method and DecodeEvents change m_pending, so callers must not queue while a render call runs
    // on another thread.
    if (m_pending >= kRingSize - 1)
        DecodeEvents(0xFFFFFFFFu);
    if (m_pending >= kRingSize)
        return;
    tagVq40Event& event = m_ring[m_writeIndex];
    event.time = eventTime(time);
    event.type = type;
    event.a.i = a;
    event.b.i = b;
    // The mask wraps index 16383 to 0 and works because kRingSize is a power of two.
    m_writeIndex = (m_writeIndex + 1) & (kRingSize - 1);
    ++m_pending;
}

void CVq40Dsp::PutEventF(long time, uint32_t type, float a, int32_t b) {
    // Event values feed control inputs; they are kept finite and within a generous range.
    if (!std::isfinite(a))
        return;
    a = std::clamp(a, -10000.0f, 10000.0f);
    // PutEvent takes integers, so the float travels as its bit pattern and ApplyEvent reads it
    // back through the union.
    int32_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    PutEvent(time, type, bits, b);
}

// Applies due events in the order they were queued and stops at the first that is not due. With
// stamps 100 then 50, both wait until sample 100, so the host should queue in time order. Stamps
// are not rebased between calls: one must lie below the frame count of the render call meant to
// play it.
void CVq40Dsp::DecodeEvents(unsigned now) noexcept {
    const int count = m_pending;
    for (int k = 0; k < count; ++k) {
        const tagVq40Event event = m_ring[m_readIndex];
        if (event.time > now)
            break;
        m_readIndex = (m_readIndex + 1) & (kRingSize - 1);
        --m_pending;
        ApplyEvent(event);
    }
}

// Runs inside the render loop, between samples. The value is read as a float up front, but is
// meaningful just for the types queued by PutEventF.
void CVq40Dsp::ApplyEvent(const tagVq40Event& event) noexcept {
    const float value = event.a.f;
    switch (event.type) {
    case 0:
        // Velocity 0 means note off, which is how the timed NoteOff arrives here.
        if (event.b.i != 0)
            NoteOn(event.a.i, event.b.i);
        else
            NoteOff(event.a.i, 0);
        break;
    case 1:
        AllNoteOff();
        break;
    case 2:
        AllSoundOff();
        break;
    case 3:
        PitchBend(event.a.i);
        break;
    case 4:
        m_multipleTrigger = value;
        break;
    case 5:
        m_voltage[0] = value;
        break;
    case 6:
        m_voltage[1] = value;
        break;
    case 7:
        m_voltage[2] = value;
        break;
    case 8:
        m_pitchOffset = value;
        break;
    case 9:
        m_octaveOffset = value;
        break;
    case 10:
        if (event.b.i >= 0 && event.b.i < 16)
            m_triggerOut[event.b.i] = value;
        break;
    // Automation values are scaled to the parameter's own range, while type 13 passes its value
    // unscaled. The id is checked here because it indexes the description table first.
    case 11: {
        const int id = event.a.i;
        if (id >= 0 && id < kNumParams) {
            const tagVq40ParamDesc& d = m_asVq40ParamDesc[id];
            SetParameter(id, ScaleValue(event.b.i, d.min, d.max));
        }
        break;
    }
    case 12:
        m_analogMixer = value;
        break;
    case 13:
        SetParameter(event.a.i, event.b.i);
        break;
    case 14:
        ResetMgPhase();
        break;
    case kExtModEvent:
        if (event.b.i == 0 || event.b.i == 1)
            m_extModValue[event.b.i] = value;
        break;
    default:
        break;
    }
}

void CVq40Dsp::NoteOn(long time, int note, int velocity) {
    if (note < 0 || note > 127)
        return;
    PutEvent(time, 0, note, std::clamp(velocity, 0, 127));
}
void CVq40Dsp::NoteOff(long time, int note, int) {
    // Shares event type 0 with NoteOn so that both keep their queue order; the release velocity is
    // dropped.
    NoteOn(time, note, 0);
}
void CVq40Dsp::AllNoteOff(long time) {
    PutEvent(time, 1, 0, 0);
}
void CVq40Dsp::AllSoundOff(long time) {
    PutEvent(time, 2, 0, 0);
}
void CVq40Dsp::PitchBend(long time, int bend) {
    PutEvent(time, 3, bend, 0);
}
void CVq40Dsp::MultipleTriggerOut(long time, float value) {
    PutEventF(time, 4, value, 0);
}
void CVq40Dsp::VoltageAOut(long time, float value) {
    PutEventF(time, 5, value, 0);
}
void CVq40Dsp::VoltageBOut(long time, float value) {
    PutEventF(time, 6, value, 0);
}
void CVq40Dsp::VoltageCOut(long time, float value) {
    PutEventF(time, 7, value, 0);
}
void CVq40Dsp::PitchEvent(long time, float semitones) {
    PutEventF(time, 8, semitones, 0);
}
void CVq40Dsp::OctaveEvent(long time, float semitones) {
    PutEventF(time, 9, semitones, 0);
}
void CVq40Dsp::TriggerOut(long time, float value, int index) {
    if (index < 0 || index > 15)
        return;
    PutEventF(time, 10, value, index);
}
void CVq40Dsp::ParamAutomation(long time, int id, int value) {
    PutEvent(time, 11, id, value);
}
void CVq40Dsp::AnalogMixerOut(long time, float value) {
    PutEventF(time, 12, value, 0);
}
void CVq40Dsp::SetParameterDirect(long time, int id, int value) {
    PutEvent(time, 13, id, value);
}
void CVq40Dsp::ResetMgPhaseFromSeq(long time) {
    PutEvent(time, 14, 0, 0);
}
void CVq40Dsp::SetExtModValue(int index, float value, long time) {
    if (index == 0 || index == 1)
        PutEventF(time, kExtModEvent, value, index);
}

// ---- Activity ----------------------------------------------------------------------

void CVq40Dsp::Resume() {
    // Clears the fade, so sound returns with a ramp from silence. Events still in the ring are
    // kept.
    ResetAllControllers();
    m_mute = false;
    m_fade = 0.0f;
    m_fadeFixed = 0;
    m_counter64 = 0;
    m_calcCoefCounter = 0;
    m_extModCounter = 0;
    m_active = true;
}

// Clearing m_active stops the sound at the next sample without a fade-out. The render loops go on
// decoding events meanwhile.
void CVq40Dsp::Suspend() {
    ResetAllControllers();
    m_mute = true;
    m_fade = 0.0f;
    m_fadeFixed = 0;
    m_counter64 = 0;
    m_calcCoefCounter = 0;
    m_extModCounter = 0;
    m_active = false;
}

// ---- Render loops ------------------------------------------------------------------

template <bool kFixed> void CVq40Dsp::RenderFrame() noexcept {
    // Computes one sample for all blocks. Modulators run first, then coefficients, oscillators,
    // filters, amplifier and mixer, each reading what earlier stages left in the blocks. A patch
    // source written later in this order is heard one sample late. The fixed version refreshes the
    // lamps and the slow coefficients once in 64 samples, about 689 times a second at 44100 Hz.
    if (!kFixed || m_counter64 == 0)
        UpdateLedStatus();
    EG2();
    EG1();
    NoiseSource();
    Noise();
    MG();
    SampleHold();
    MVCA();
    ESP();
    if (!kFixed) {
        CalcCoefAlways();
        CalcCoef();
        if (++m_extModCounter >= 4) {
            m_extModCounter = 0;
            CalcExtMod();
        }
        m_ram->wheel = m_wheel;
        CalcCoef_1fs();
    } else {
        if (m_counter64 == 0) {
            CalcCoefAlways();
            CalcCoef_1fs();
        }
        CalcCoef();
    }
    (this->*m_vco1Kernel)(m_ram, m_blocks, m_numBlocks);
    (this->*m_vco2Kernel)(m_ram, m_blocks, m_numBlocks);
    VCO_Mixer();
    HPF35();
    LPF35();
    VCA();
    MIXER();
    if (kFixed) {
        m_counter64 = (m_counter64 + 1) & 63;
        m_counter16 = (m_counter16 + 1) & 15;
    }
}

// Mixes into the buffers, so the caller must fill or clear them first; while inactive it leaves
// them untouched.
void CVq40Dsp::Process(float**, float** outputs, int frames) noexcept {
    DenormalGuard guard;
    for (int i = 0; i < frames; ++i) {
        DecodeEvents(unsigned(i));
        if (!m_active) {
            InitLedStatus();
            continue;
        }
        RenderFrame<false>();

        const float m = m_mixOut;
        const float w = m_panPosition;
        // At 1 both sides get full level. At 0.5 the left stays at 1, since 2.25 is capped, and
        // the right falls to 0.25; at 2 the left is silent.
        const float left = std::clamp(std::min((2.0f - w) * (2.0f - w), 1.0f) * m, -1.0f, 1.0f);
        const float right = std::clamp(std::min(w * w, 1.0f) * m, -1.0f, 1.0f);
        if (m_mute) {
            m_fade -= m_fadeStep;
            if (m_fade < 1e-5f)
                m_fade = 0.0f;
        } else {
            m_fade = std::min(m_fade + m_fadeStep, 1.0f);
        }
        // The fade moves in equal steps, and squaring it gives a softer start: halfway through,
        // the gain is 0.25.
        const float gain = m_fade * m_fade;
        outputs[0][i] += std::clamp(gain * left, -1.0f, 1.0f);
        outputs[1][i] += std::clamp(gain * right, -1.0f, 1.0f);
    }
}

// Overwrites the buffers, so inactive samples must be written as zero. Both channels get the same
// value, as panning is not applied here.
void CVq40Dsp::ProcessReplacing(short**, short** outputs, int frames) noexcept {
    DenormalGuard guard;
    for (int i = 0; i < frames; ++i) {
        DecodeEvents(unsigned(i));
        if (!m_active) {
            InitLedStatus();
            outputs[0][i] = 0;
            outputs[1][i] = 0;
            continue;
        }
        RenderFrame<true>();

        if (m_mute) {
            m_fadeFixed -= m_fadeStepFixed;
            // The Q31 counterpart of the 1e-5 cut-off in Process: 0.00001 × 2^31 is about 21474.
            if (m_fadeFixed < 21474)
                m_fadeFixed = 0;
        } else {
            m_fadeFixed = std::min(m_fadeFixed + m_fadeStepFixed, kMaxQ31);
        }
        // The squared fade returns to Q31 after the shift by 31. The final 47 removes 31 more bits
        // for the gain and 16 to go from Q31 to 16-bit: a mix of 2^30, half scale, at full fade
        // gives 16383.
        const int64_t sample = (m_mixOutFixed * ((m_fadeFixed * m_fadeFixed) >> 31)) >> 47;
        const short value = short(std::clamp<int64_t>(sample, -32768, 32767));
        outputs[0][i] = value;
        outputs[1][i] = value;
    }
}

// ---- Status read-out ---------------------------------------------------------------

int CVq40Dsp::GetLedStatus(int which) const {
    if (!m_active || which < 0 || which > 3)
        return 0;
    return m_led[which];
}

// Hands over the sums gathered since the last call and restarts them. The array needs room for
// four values. Dividing by the returned count gives averages, but the count is 0 if no frame was
// rendered in between.
float CVq40Dsp::GetLedStatus2(float* out) {
    for (int k = 0; k < 4; ++k)
        out[k] = m_ledSum[k];
    const float count = m_ledCount;
    InitLedStatus();
    return count;
}

// Lamps 0 and 1 are refreshed here; 2 and 3 are summed as they stand.
void CVq40Dsp::UpdateLedStatus() {
    m_led[0] = m_mgLed;
    m_led[1] = m_keyLed;
    for (int k = 0; k < 4; ++k)
        m_ledSum[k] += float(m_led[k]);
    m_ledCount += 1.0f;
}

void CVq40Dsp::InitLedStatus() {
    m_ledCount = 0.0f;
    std::fill(std::begin(m_ledSum), std::end(m_ledSum), 0.0f);
}
