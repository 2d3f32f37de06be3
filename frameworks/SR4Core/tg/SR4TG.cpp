// Tone generator structure: the block frame, the note manager, voice allocation in the
// four key-assign modes, hold and damper, chord memory and user scales.
#include "tg/SR4TG.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "effects/FxUtility.h"

using Q7240::CParameter;

namespace {

// Pure tunings, in semitones.
constexpr float kScaleMajor[12] = {0 / 99.f,   -30 / 99.f, 4 / 99.f,   15 / 99.f,  -14 / 99.f, -2 / 99.f,
                                   -32 / 99.f, 2 / 99.f,   -28 / 99.f, -16 / 99.f, 17 / 99.f,  -12 / 99.f};
// Indexed by the degree above the scale key that TuningOffset works out, so entry 0 is the key
// note itself. Degree 4, for instance, lowers the note by 14/99, about 0.14 semitone.
constexpr float kScaleMinor[12] = {0 / 99.f,  33 / 99.f, 4 / 99.f,  16 / 99.f,  -14 / 99.f, -2 / 99.f,
                                   31 / 99.f, 2 / 99.f,  14 / 99.f, -16 / 99.f, 18 / 99.f,  -12 / 99.f};

// Shared by every tone generator of the process, which may render on several threads.
std::atomic<uint16_t> gRandomScaleRegister{0x6D70};

} // namespace

// Begins with the published values; the rest is a fixed scatter over the period.
const int CSR4TG::sm_aiStartPhase[128] = {
    0,    509,  1782, 1306, 209,  1807, 1689, 750, 189,  1703, 1203, 388,  1950, 1021, 612,  1490,
    77,   1888, 934,  1377, 455,  1618, 1144, 298, 1999, 865,  1566, 41,   1305, 707,  1834, 1096,
    1422, 260,  977,  1741, 598,  2033, 1187, 346, 1652, 803,  1469, 132,  1923, 1058, 681,  1521,
    254,  1779, 1119, 470,  1367, 897,  1604, 29,  1285, 734,  1976, 1160, 412,  1730, 951,  1449,
    170,  1867, 1010, 566,  1534, 271,  1703, 838, 1398, 95,   1257, 640,  2011, 1082, 519,  1591,
    324,  1812, 1205, 760,  1330, 148,  1678, 925, 1470, 63,   1229, 692,  1944, 1133, 437,  1562,
    289,  1760, 1046, 588,  1411, 223,  1895, 862, 1504, 11,   1271, 717,  1905, 1174, 398,  1629,
    236,  1851, 988,  541,  1352, 117,  1716, 820, 1485, 86,   1244, 665,  1967, 1101, 478,  1547,
};

// Begins with the published values; the rest is a fixed scatter in -0.5..0.5.
const float CSR4TG::fAnalogTBL[256] = {
    -0.02811f, 0.162f,   0.2299f,  0.17416f, -0.19406f, 0.3121f,  -0.4102f, 0.0873f,  -0.1559f, 0.4488f,
    -0.2734f,  0.0419f,  0.3650f,  -0.3307f, 0.1182f,   -0.0645f, 0.2576f,  -0.4771f, 0.1947f,  0.0068f,
    -0.3892f,  0.4123f,  -0.1210f, 0.2834f,  -0.2498f,  0.0537f,  0.3395f,  -0.4412f, 0.1603f,  -0.0182f,
    0.4789f,   -0.3054f, 0.0961f,  0.2207f,  -0.1736f,  0.3842f,  -0.4623f, 0.1325f,  -0.0411f, 0.2958f,
    -0.2276f,  0.0715f,  0.4352f,  -0.3589f, 0.1468f,   -0.0926f, 0.2679f,  -0.4187f, 0.1794f,  0.0243f,
    -0.3701f,  0.4015f,  -0.1383f, 0.3126f,  -0.2612f,  0.0392f,  0.3577f,  -0.4493f, 0.1039f,  -0.0558f,
    0.4634f,   -0.3178f, 0.0824f,  0.2351f,  -0.1897f,  0.3708f,  -0.4856f, 0.1256f,  -0.0307f, 0.2815f,
    -0.2159f,  0.0631f,  0.4211f,  -0.3415f, 0.1537f,   -0.0789f, 0.2482f,  -0.4035f, 0.1902f,  0.0157f,
    -0.3827f,  0.4398f,  -0.1145f, 0.2993f,  -0.2381f,  0.0476f,  0.3264f,  -0.4298f, 0.1689f,  -0.0114f,
    0.4912f,   -0.2987f, 0.0897f,  0.2128f,  -0.1652f,  0.3961f,  -0.4701f, 0.1402f,  -0.0473f, 0.2733f,
    -0.2054f,  0.0788f,  0.4476f,  -0.3642f, 0.1311f,   -0.0867f, 0.2604f,  -0.4129f, 0.1851f,  0.0306f,
    -0.3538f,  0.4287f,  -0.1456f, 0.3052f,  -0.2713f,  0.0338f,  0.3489f,  -0.4567f, 0.1128f,  -0.0619f,
    0.4557f,   -0.3261f, 0.0759f,  0.2429f,  -0.1814f,  0.3625f,  -0.4938f, 0.1197f,  -0.0246f, 0.2887f,
    -0.2201f,  0.0584f,  0.4143f,  -0.3352f, 0.1574f,   -0.0708f, 0.2541f,  -0.3968f, 0.1976f,  0.0091f,
    -0.3765f,  0.4445f,  -0.1092f, 0.2916f,  -0.2437f,  0.0519f,  0.3326f,  -0.4359f, 0.1637f,  -0.0045f,
    0.4843f,   -0.3036f, 0.0938f,  0.2169f,  -0.1698f,  0.3887f,  -0.4655f, 0.1363f,  -0.0436f, 0.2771f,
    -0.2115f,  0.0746f,  0.4415f,  -0.3697f, 0.1248f,   -0.0903f, 0.2653f,  -0.4074f, 0.1823f,  0.0272f,
    -0.3606f,  0.4062f,  -0.1419f, 0.3089f,  -0.2655f,  0.0364f,  0.3532f,  -0.4524f, 0.1081f,  -0.0583f,
    0.4692f,   -0.3213f, 0.0851f,  0.2389f,  -0.1853f,  0.3667f,  -0.4897f, 0.1225f,  -0.0281f, 0.2849f,
    -0.2179f,  0.0607f,  0.4176f,  -0.3384f, 0.1556f,   -0.0752f, 0.2503f,  -0.4002f, 0.1939f,  0.0124f,
    -0.3859f,  0.4366f,  -0.1169f, 0.2957f,  -0.2409f,  0.0448f,  0.3295f,  -0.4327f, 0.1663f,  -0.0079f,
    0.4876f,   -0.3011f, 0.0919f,  0.2149f,  -0.1675f,  0.3924f,  -0.4738f, 0.1384f,  -0.0455f, 0.2752f,
    -0.2097f,  0.0767f,  0.4433f,  -0.3669f, 0.1279f,   -0.0885f, 0.2628f,  -0.4101f, 0.1837f,  0.0289f,
    -0.3572f,  0.4031f,  -0.1437f, 0.3108f,  -0.2684f,  0.0351f,  0.3554f,  -0.4509f, 0.1060f,  -0.0601f,
    0.4663f,   -0.3237f, 0.0838f,  0.2370f,  -0.1875f,  0.3686f,  -0.4877f, 0.1240f,  -0.0294f, 0.2832f,
    -0.2168f,  0.0619f,  0.4194f,  -0.3399f, 0.1547f,   -0.0770f,
};

CSR4TG::CSR4TG() {
    // The blocks must exist before SetSampleRate below, because its call to Setup writes to the
    // lanes of every voice.
    for (auto*& block : m_pVoice)
        block = new VOICE_PARAM;
    // A pool of 32 groups with one voice each: 32 active voices at four lanes per block make 8
    // blocks. ResetVoiceList fills the free list from m_iActiveVoices, so these counts come before
    // it.
    m_iTotalVoices = 32;
    m_iUnisonVoices = 1;
    m_iVoiceGroups = 32;
    m_iActiveVoices = 32;
    m_iBlockCount = 8;
    for (int i = 0; i < kNumProgParams; ++i)
        SetProgParameter(i, 0.0f, 0);
    for (int i = 0; i < kNumGlobalParams; ++i)
        SetGlobalParameter(i, 0.0f, 0);
    ResetVoiceList();
    ResetArpNoteOnLatch();
    ResetArpeggiator();
    m_aChordMap.fill(0);
    for (auto& entry : m_aChord)
        entry = {-128, 0};
    m_iChordCount = 0;
    SetSampleRate(44100.0f);
    ResetMIDIEvents();
    m_fGain = 0.0f;
    m_bPrevMute = true;
    m_bMute = false;
}

CSR4TG::~CSR4TG() {
    for (auto* block : m_pVoice)
        delete block;
}

// Rebuilds what depends on the rate, then clears the voice lists and voice state, so a rate change
// drops the sounding notes. The tables are fetched before Setup, which takes the saw table and the
// first filter coefficients from them.
void CSR4TG::SetSampleRate(float fs) {
    m_fs = fs;
    m_iFs = int(fs);
    m_fSmooth = 1500.0f / fs;
    m_pTables = CSR4Tables::ForRate(fs);
    // 50 ms counted in samples, 2205 at 44100 Hz.
    m_iGlideDelay = int(0.05f * fs);
    // The rate cancels out here: 0.05 * fs * 1500 / fs gives about 75 at any rate. It is therefore
    // a count of steps taken 1500 times a second, not of samples.
    m_iDampDelay = int(0.05f * fs * m_fSmooth);
    ResetVoiceList();
    Setup();
    for (int m = 0; m < 2; ++m) {
        m_dTempoPeriod[m] =
            double(fs) * 2.5 * double(P(kMg1Waveform + 6 * m + 4)) * double(P(kMg1Waveform + 6 * m + 5));
        // A zero or negative product would leave no usable period, so it becomes 1.0. The
        // accumulator then starts at one full period.
        if (m_dTempoPeriod[m] <= 0.0)
            m_dTempoPeriod[m] = 1.0;
        m_dTempoAcc[m] = m_dTempoPeriod[m];
    }
}

// Puts every voice up to kMaxVoices in its idle state, not just the active ones, so a voice that
// joins the pool later also starts from known values. The envelopes go straight to kEgOff without
// a release, so a sounding voice ends here at once.
void CSR4TG::Setup() {
    const CSR4Tables* t = m_pTables.get();
    for (int v = 0; v < kMaxVoices; ++v) {
        VOICE_PARAM& b = V(v);
        // Voice v lives in lane v & 3 of block v >> 2; voice 6 is lane 2 of block 1.
        const int l = v & 3;
        // The mask belongs to the whole block, so it is cleared once, when the first lane is
        // reached.
        if (l == 0)
            b.mask = 0;
        b.note[l] = 60;
        b.gate[l] = 0;
        for (int o = 0; o < 4; ++o) {
            b.oscGate[o][l] = 0;
            b.table[o][l] = t ? t->fSawTBL.data() : nullptr;
            // The table row, the glided pitch and its target all stand for note 60, in step with
            // b.note above.
            b.row[o][l] = 60 * CSR4Tables::kColumns;
            b.glided[o][l] = 60.0f;
            b.pitch[o][l] = 60.0f;
            b.pitchTarget[o][l] = 60.0f;
            // The modulo keeps the index within the 128 entries, and voices 32 apart share their
            // start phases. Voice 33 with oscillator 2 reads entry 4 * 1 + 2 = 6, which is 1689.
            b.phase[o][l] = float(sm_aiStartPhase[4 * (v % 32) + o]);
            b.inc[o][l] = 0.0f;
            b.pulseFlag[o][l] = 0;
            b.syncDepth[o][l] = b.syncRatio[o][l] = 0.0f;
            b.level[o].cur[l] = b.level[o].tgt[l] = b.level[o].step[l] = 0.0f;
            b.level[o].flag[l] = 0;
        }
        const float lpf0 = t ? t->fVcfLpfTBL[0] : 0.0f;
        const float apf0 = t ? t->fVcfApfTBL[0] : 0.0f;
        b.lpf.cur[l] = b.lpf.tgt[l] = lpf0;
        b.apf.cur[l] = b.apf.tgt[l] = apf0;
        b.lpf.step[l] = b.apf.step[l] = b.res.step[l] = b.res.cur[l] = b.res.tgt[l] = 0.0f;
        for (int s = 0; s < 4; ++s)
            b.s[s][l] = 0.0f;
        b.ap[l] = 0.0f;
        b.mix[l] = 0.0f;
        // A different nonzero seed per voice, so the lanes do not start from the same noise state.
        b.noiseReg[l] = uint32_t(v + 1);
        b.noise.cur[l] = b.noise.tgt[l] = 0.00001f;
        b.noise.step[l] = 0.0f;
        b.gainL.cur[l] = b.gainL.tgt[l] = b.gainL.step[l] = 0.0f;
        b.gainR.cur[l] = b.gainR.tgt[l] = b.gainR.step[l] = 0.0f;
        b.vcfState[l] = b.vcaState[l] = kEgOff;
        b.vcfLevel[l] = b.vcaLevel[l] = b.vcfMinusSus[l] = b.vcaMinusSus[l] = 0.0f;
        for (int m = 0; m < 2; ++m) {
            b.mgPhase[m][l] = -1.0f;
            b.mgWrap[m][l] = 1;
            b.mgReg[m][l] = 0x6D70;
            b.mgUni[m][l] = b.mgBi[m][l] = b.mgHeld[m][l] = 0.0f;
        }
        b.lastNoise[l] = 0.0f;
        b.counter[l] = 0;
    }
    m_iCommonCounter = 0;
    for (int m = 0; m < 2; ++m) {
        m_fCommonPhase[m] = -1.0f;
        m_iCommonTrigger[m] = 1;
        m_iCommonReg[m] = 0x6D70;
        m_fCommonLed[m] = 0.0f;
    }
}

// ResetAllControllers leaves sounding voices in kEgKill; Setup then overwrites that with kEgOff,
// so nothing of the earlier sound carries over.
void CSR4TG::Resume() {
    ResetAllControllers();
    Setup();
}

void CSR4TG::Suspend() {
    ResetAllControllers();
}

// Reports whether the kind lies in 0 to 3 and changes no state.
bool CSR4TG::SetCpuOptimizeType(int kind) {
    return kind >= 0 && kind <= 3;
}

// Steps the shared 16-bit feedback register and turns its old value into a whole number from -16
// to 15. Bits 8 to 14 are read as a signed b from -64 to 63, and the result is b * b / 256,
// rounded down and carrying the sign of b, so small values are the most frequent. With the old
// value 0x6D70, b is -19, the product is -361 and the result is -2.
float CSR4TG::RandomScale() {
    uint16_t a = gRandomScaleRegister.load(std::memory_order_relaxed);
    uint16_t next;
    do {
        const int feedback = ((a >> 15) ^ (a >> 11) ^ (a >> 2) ^ a) & 1;
        // When another thread has stepped the register first, the exchange reloads a, and the loop
        // works out the feedback again from that value. Each successful call thus consumes one
        // step of its own. Relaxed order is enough because no other data is published through the
        // register.
        next = uint16_t(((a << 1) | feedback) & 0xFFFF);
    } while (!gRandomScaleRegister.compare_exchange_weak(a, next, std::memory_order_relaxed));
    int b = (a >> 8) & 0x7F;
    if (b & 0x40)
        b -= 0x80;
    int32_t v = b * 256 + (b & 0xFF);
    // The top bit of the new value is bit 14 of the old one, which is also the sign bit of b. The
    // high byte is negated exactly when b is negative, which makes the product below -b * b.
    if (next & 0x8000)
        v = ((256 - v) & ~0xFF) | (b & 0xFF);
    const int8_t low = int8_t(v & 0xFF);
    const uint32_t wide = uint32_t(int32_t(int16_t(v & 0xFFFF)));
    const uint32_t product = uint32_t(int32_t(low)) * (wide >> 8);
    return float(int8_t(uint8_t((product >> 8) & 0xFF)));
}

// Judges by the amplifier envelope, not by the lists: a released voice is already in the free list
// while its release still sounds.
bool CSR4TG::Sounding(int voice) const {
    return m_pVoice[voice >> 2]->vcaState[voice & 3] != kEgOff;
}

// ---- note manager ----

void CSR4TG::NoteManagerOn(int note, int velocity) {
    // A full list drops its oldest key, so the newest still fits at the end.
    if (m_iNoteCount >= 128) {
        std::move(m_aNotes.begin() + 1, m_aNotes.end(), m_aNotes.begin());
        m_iNoteCount = 127;
    }
    // Appending keeps the list ordered from oldest to newest, which NoteManagerLatest depends on.
    // A note pressed twice gets two entries.
    m_aNotes[size_t(m_iNoteCount++)] = {note, velocity, 0};
}

// With the damper down (64 or more) or key hold on, the entry stays in the list marked as held;
// otherwise it is removed. Matching entries that are not yet held are all treated, so one note off
// covers repeated presses of the same note.
void CSR4TG::NoteManagerOff(int note) {
    const bool defer = m_iDamper >= 64 || PI(kKeyAssignHold) != 0;
    for (int i = 0; i < m_iNoteCount;) {
        if (m_aNotes[size_t(i)].note == note && !m_aNotes[size_t(i)].held) {
            if (defer) {
                m_aNotes[size_t(i)].held = 1;
                ++i;
            } else {
                // The next entry slides into position i, so i does not advance here.
                std::move(m_aNotes.begin() + i + 1, m_aNotes.begin() + m_iNoteCount, m_aNotes.begin() + i);
                --m_iNoteCount;
            }
        } else {
            ++i;
        }
    }
}

// Compacts the list in place. kept never passes i, so no unread entry is overwritten, and the keys
// that remain keep their order of arrival.
void CSR4TG::HoldOffNoteManager() {
    int kept = 0;
    for (int i = 0; i < m_iNoteCount; ++i)
        if (!m_aNotes[size_t(i)].held)
            m_aNotes[size_t(kept++)] = m_aNotes[size_t(i)];
    m_iNoteCount = kept;
}

// Returns the index of the newest key that is still physically down, or -1. Held entries are
// skipped because their keys have already been let go.
int CSR4TG::NoteManagerLatest() const {
    for (int i = m_iNoteCount - 1; i >= 0; --i)
        if (!m_aNotes[size_t(i)].held)
            return i;
    return -1;
}

// ---- voice list ----

void CSR4TG::ResetVoiceList() {
    // Afterwards each active voice is in the free list and none is allocated; from then on a voice
    // moves between the two lists and is never in both. m_iActiveVoices must already be right. The
    // envelopes are not touched here, so callers that want silence have to stop the voices
    // themselves.
    m_iAllocCount = 0;
    m_iFreeCount = 0;
    for (int v = 0; v < m_iActiveVoices; ++v) {
        m_aVoiceNode[size_t(v)] = VoiceNode{};
        m_aVoiceNode[size_t(v)].voice = v;
        m_aFree[size_t(m_iFreeCount++)] = v;
    }
    for (auto& slot : m_aSlot)
        slot = SlotNode{};
    m_iNoteCount = 0;
    m_iLastNote = 60;
    m_iGlideSource = 60;
    m_iGlideCountdown = 0;
}

// Closing the gap keeps m_aAlloc in order of allocation, and appending keeps m_aFree in order of
// release; AllocOne uses both orders. A voice that is not allocated is ignored, so it cannot enter
// the free list twice.
void CSR4TG::DeallocOne(int voice) {
    for (int i = 0; i < m_iAllocCount; ++i) {
        if (m_aAlloc[size_t(i)] == voice) {
            std::move(m_aAlloc.begin() + i + 1, m_aAlloc.begin() + m_iAllocCount, m_aAlloc.begin() + i);
            --m_iAllocCount;
            m_aFree[size_t(m_iFreeCount++)] = voice;
            return;
        }
    }
}

int CSR4TG::AllocOne() {
    // With no voice free, the one allocated longest ago is taken. -1 comes back only when both
    // lists are empty.
    if (m_iFreeCount == 0) {
        if (m_iAllocCount == 0)
            return -1;
        DeallocOne(m_aAlloc[0]);
    }
    int pick = -1;
    // Looks for the lowest-numbered free voice that is silent. If voices 5 and 2 are free but 2 is
    // still in its release, 5 is chosen.
    for (int i = 0; i < m_iFreeCount; ++i) {
        const int v = m_aFree[size_t(i)];
        if (v < m_iActiveVoices && !Sounding(v) && (pick < 0 || v < m_aFree[size_t(pick)]))
            pick = i;
    }
    // Every free voice is still sounding, so the one at the front, which has been free the
    // longest, is reused.
    if (pick < 0)
        pick = 0;
    const int voice = m_aFree[size_t(pick)];
    std::move(m_aFree.begin() + pick + 1, m_aFree.begin() + m_iFreeCount, m_aFree.begin() + pick);
    --m_iFreeCount;
    m_aAlloc[size_t(m_iAllocCount++)] = voice;
    // The voice still carries its previous note: close the gate and put the amplifier envelope
    // into kEgKill.
    if (Sounding(voice)) {
        V(voice).gate[voice & 3] = 0;
        V(voice).vcaState[voice & 3] = kEgKill;
    }
    m_aVoiceNode[size_t(voice)].held = 0;
    return voice;
}

// Gives one note to m_iUnisonVoices voices. Detune runs evenly from 0.5 down to -0.5: four voices
// get 0.5, 0.17, -0.17 and -0.5. A single voice gets 0, which also avoids dividing by zero.
void CSR4TG::AllocVoice(int note, int velocity) {
    const int u = m_iUnisonVoices;
    for (int i = 0; i < u; ++i) {
        const int v = AllocOne();
        if (v < 0)
            return;
        VoiceNode& node = m_aVoiceNode[size_t(v)];
        node.note = note;
        node.velocity = velocity;
        node.held = 0;
        node.detune = u == 1 ? 0.0f : 0.5f - float(i) / float(u - 1);
        // Hands out equal numbers of codes 0 and 2, with code 1 for the odd voice: three voices
        // get 1, 0, 2 and four get 2, 0, 2, 0.
        node.pan = i == 0 ? (u % 2 == 1 ? 1 : 2) : (i % 2 == 1 ? 0 : 2);
        // 15 sets the bits of all four oscillators; AllocVoiceOrgPoly passes a single bit instead.
        SetVoice(v, 1, 15);
    }
}

// Takes fresh voices when forced, when none is allocated or when the trigger mode is 0. Otherwise
// the allocated voices move to the new note, and SetVoice gets 0 in place of the 1 that AllocVoice
// passes.
void CSR4TG::AllocVoiceUnison(int note, int velocity, bool force) {
    if (force || m_iAllocCount == 0 || PI(kTriggerMode) == 0) {
        AllocVoice(note, velocity);
        return;
    }
    for (int i = 0; i < m_iAllocCount; ++i) {
        const int v = m_aAlloc[size_t(i)];
        m_aVoiceNode[size_t(v)].note = note;
        m_aVoiceNode[size_t(v)].velocity = velocity;
        // The new key now owns the voice, so a later HoldOff must not release it on behalf of the
        // old key.
        m_aVoiceNode[size_t(v)].held = 0;
        SetVoice(v, 0, 15);
    }
}

// Transposes the stored chord so that its first entry, the lowest note, falls on the played key,
// and shifts the velocities the same way. A chord of 48, 55, 64 played at 60 sounds 60, 67, 76.
// Results outside the valid range are clamped. With an empty chord just the played key sounds.
void CSR4TG::AllocVoiceChord(int note, int velocity, bool force) {
    const int root = m_iChordCount > 0 ? m_aChord[0].first : 60;
    const int rootVelocity = m_iChordCount > 0 ? m_aChord[0].second : 127;
    auto groupNote = [&](int j) {
        return j == 0 ? std::clamp(note, 0, 127)
                      : std::clamp(note - root + m_aChord[size_t(j)].first, 0, 127);
    };
    auto groupVelocity = [&](int j) {
        return j == 0 ? std::clamp(velocity, 1, 127)
                      : std::clamp(velocity - rootVelocity + m_aChord[size_t(j)].second, 1, 127);
    };
    // The chord is allocated group by group with u voices each, so i / u finds the chord note a
    // voice belongs to: with u = 2, voices 0 and 1 take note 0, voices 2 and 3 take note 1.
    if (!force && m_iAllocCount > 0 && PI(kTriggerMode) == 1) {
        const int u = std::max(m_iUnisonVoices, 1);
        for (int i = 0; i < m_iAllocCount; ++i) {
            const int v = m_aAlloc[size_t(i)];
            const int j = std::min(i / u, std::max(m_iChordCount - 1, 0));
            m_aVoiceNode[size_t(v)].note = groupNote(j);
            m_aVoiceNode[size_t(v)].velocity = groupVelocity(j);
            SetVoice(v, 0, 15);
        }
        return;
    }
    AllocVoice(groupNote(0), groupVelocity(0));
    // The first note is already placed. Chord notes beyond the number of voice groups are left
    // out, since they would take voices from the earlier ones. Unused entries hold -128 and end
    // the loop.
    for (int j = 1; j < m_iChordCount && j < m_iVoiceGroups && m_aChord[size_t(j)].first >= -127; ++j)
        AllocVoice(groupNote(j), groupVelocity(j));
}

// The four slots stand for the four oscillators, which share one set of unison voices: a new key
// claims a slot and plays on that oscillator of every allocated voice.
void CSR4TG::AllocVoiceOrgPoly(int note, int velocity, bool retrigger) {
    int slot = -1;
    for (int s = 0; s < 4; ++s) {
        if (!m_aSlot[size_t(s)].used) {
            slot = s;
            break;
        }
    }
    // All four slots are in use, so the one with the lowest age, the earliest claimed, gives way.
    if (slot < 0) {
        slot = 0;
        for (int s = 1; s < 4; ++s)
            if (m_aSlot[size_t(s)].age < m_aSlot[size_t(slot)].age)
                slot = s;
        m_aSlot[size_t(slot)].used = 0;
    }
    m_aSlot[size_t(slot)] = {note, velocity, 0, 1, ++m_iSlotAge};
    const bool first = m_iAllocCount == 0;
    // The first key takes the unison voices; later keys reuse them and just add their oscillator.
    if (first) {
        const int u = m_iUnisonVoices;
        for (int i = 0; i < u; ++i) {
            const int v = AllocOne();
            if (v < 0)
                break;
            VoiceNode& node = m_aVoiceNode[size_t(v)];
            node.detune = u == 1 ? 0.0f : 0.5f - float(i) / float(u - 1);
            node.pan = i == 0 ? (u % 2 == 1 ? 1 : 2) : (i % 2 == 1 ? 0 : 2);
        }
    }
    // The envelopes restart for the first key, for an arpeggiator step and in trigger mode 0. In
    // the other cases the new oscillator joins an envelope already under way.
    const bool restart = first || retrigger || PI(kTriggerMode) == 0;
    for (int i = 0; i < m_iAllocCount; ++i) {
        const int v = m_aAlloc[size_t(i)];
        VOICE_PARAM& b = V(v);
        // Closes the four oscillator gates first, so oscillators left open by earlier keys do not
        // sound along with the new one.
        if (first || retrigger)
            for (int o = 0; o < 4; ++o)
                b.oscGate[o][v & 3] = 0;
        m_aVoiceNode[size_t(v)].note = note;
        m_aVoiceNode[size_t(v)].velocity = velocity;
        SetVoice(v, restart ? 1 : 0, 1 << slot);
    }
}

// With the damper down or key hold on, the voice is marked as held and stays allocated. Otherwise
// both envelopes go to release and the voice returns to the free list while it fades. Callers
// compare m_iAllocCount before and after to learn which of the two happened.
void CSR4TG::ReleaseVoice(int voice) {
    VoiceNode& node = m_aVoiceNode[size_t(voice)];
    if (m_iDamper >= 64 || PI(kKeyAssignHold) != 0) {
        node.held = 1;
        return;
    }
    VOICE_PARAM& b = V(voice);
    const int l = voice & 3;
    b.gate[l] = 0;
    if (b.vcfState[l] != kEgOff)
        b.vcfState[l] = kEgRelease;
    // A voice already in kEgKill or kEgSteal stays there and is not turned back into an ordinary
    // release.
    if (b.vcaState[l] != kEgOff && b.vcaState[l] != kEgKill && b.vcaState[l] != kEgSteal)
        b.vcaState[l] = kEgRelease;
    node.held = 0;
    DeallocOne(voice);
}

void CSR4TG::DeallocVoice(int note) {
    for (int i = 0; i < m_iAllocCount;) {
        const int v = m_aAlloc[size_t(i)];
        if (m_aVoiceNode[size_t(v)].note == note && !m_aVoiceNode[size_t(v)].held) {
            // A real release shifts the next voice into position i, so i advances only when the
            // count is unchanged. Advancing regardless would skip voices, and never advancing
            // would loop forever on a deferred one.
            const int before = m_iAllocCount;
            ReleaseVoice(v);
            if (m_iAllocCount == before)
                ++i;
        } else {
            ++i;
        }
    }
}

void CSR4TG::ReleaseAllAllocated() {
    for (int i = 0; i < m_iAllocCount;) {
        const int before = m_iAllocCount;
        ReleaseVoice(m_aAlloc[size_t(i)]);
        if (m_iAllocCount == before)
            ++i;
    }
}

// ReleaseVoice checks the damper and the hold switch again, so if either is still on, the flag
// just cleared is set once more and the voice stays.
void CSR4TG::HoldOff() {
    for (int i = 0; i < m_iAllocCount;) {
        const int v = m_aAlloc[size_t(i)];
        if (m_aVoiceNode[size_t(v)].held) {
            m_aVoiceNode[size_t(v)].held = 0;
            const int before = m_iAllocCount;
            ReleaseVoice(v);
            if (m_iAllocCount == before)
                ++i;
        } else {
            ++i;
        }
    }
}

// An oscillator gate of -1 is open and 0 is closed; a positive value is a damping count. With auto
// damp on, the open gates of the released slots get such a count, at least 1 because 0 would close
// them at once.
void CSR4TG::ResetVoiceOrgPoly(int slotMask, bool lastNote) {
    for (int i = 0; i < m_iAllocCount; ++i) {
        const int v = m_aAlloc[size_t(i)];
        VOICE_PARAM& b = V(v);
        for (int o = 0; o < 4; ++o) {
            if (!(slotMask & (1 << o)))
                continue;
            if (PI(kAutoDamp) != 0 && b.oscGate[o][v & 3] == -1)
                b.oscGate[o][v & 3] = std::max(m_iDampDelay, 1);
        }
    }
    // After the last key the running counts return to -1, so the oscillators last through the
    // envelope release and are not damped in the middle of it.
    if (lastNote) {
        for (int i = 0; i < m_iAllocCount; ++i) {
            const int v = m_aAlloc[size_t(i)];
            for (int o = 0; o < 4; ++o)
                if (V(v).oscGate[o][v & 3] > 0)
                    V(v).oscGate[o][v & 3] = -1;
        }
        ReleaseAllAllocated();
    }
}

// Gathers the sustained slots as bits, so slots 0 and 2 give mask 5, and releases them together.
void CSR4TG::HoldOffOrgPoly() {
    int mask = 0;
    for (int s = 0; s < 4; ++s) {
        if (m_aSlot[size_t(s)].used && m_aSlot[size_t(s)].held) {
            m_aSlot[size_t(s)].used = 0;
            m_aSlot[size_t(s)].held = 0;
            mask |= 1 << s;
        }
    }
    // Without this return, a call with no slot in use would be taken for the end of the last note
    // and would release every allocated voice.
    if (!mask)
        return;
    bool any = false;
    for (const auto& slot : m_aSlot)
        any = any || slot.used;
    ResetVoiceOrgPoly(mask, !any);
}

// ---- notes ----

void CSR4TG::NoteOn(int note, int velocity) {
    m_iLastNote = note;
    // A countdown already running is left alone, so keys struck within the same 50 ms share one
    // glide window.
    if (m_iGlideCountdown <= 0)
        m_iGlideCountdown = std::max(m_iGlideDelay, 1);
    NoteManagerOn(note, velocity);
    // True when no other key is listed, including keys sustained by damper or hold. Only then can
    // the modulation generators be asked to synchronise.
    if (m_iNoteCount == 1) {
        if (PI(kMg1Waveform + 2))
            m_bKeySyncRequest[0] = true;
        if (PI(kMg1Waveform + 6 + 2))
            m_bKeySyncRequest[1] = true;
    }
    if (m_iArpRunning) {
        // The arpeggiator plays the keys; the first key of a phrase restarts its scan.
        if (m_iLiveCount == 0) {
            ResetArpScan();
            // Also drops the keys latched from the previous phrase, so the new phrase replaces
            // them and does not add to them.
            ResetArpNoteOnLatch();
        }
        RecordArpKey(note, velocity);
        return;
    }
    switch (m_iKeyAssign) {
    case kPoly:
        AllocVoice(note, velocity);
        break;
    case kUnison:
        AllocVoiceUnison(note, velocity, false);
        break;
    case kOriginalPoly:
        AllocVoiceOrgPoly(note, velocity, false);
        break;
    case kChordMemory:
        AllocVoiceChord(note, velocity, false);
        break;
    default:
        break;
    }
    // Keys are recorded even while the arpeggiator is off, so CheckArpSwitch can start it on the
    // keys already down.
    RecordArpKey(note, velocity);
}

// The velocity doubles as the pressed flag, with 0 meaning up, so it must be nonzero for the
// counts to match the arrays. Pressing a key again updates its velocity without counting it twice.
// The note must be within 0 to 127.
void CSR4TG::RecordArpKey(int note, int velocity) {
    if (m_aiLiveKeys[size_t(note)] == 0)
        ++m_iLiveCount;
    m_aiLiveKeys[size_t(note)] = velocity;
    if (m_aiLatchKeys[size_t(note)] == 0)
        ++m_iLatchCount;
    m_aiLatchKeys[size_t(note)] = velocity;
}

void CSR4TG::ResetArpNoteOnLatch() {
    m_aiLiveKeys.fill(0);
    m_aiLatchKeys.fill(0);
    m_iLiveCount = m_iLatchCount = 0;
}

void CSR4TG::ResetArpScan() {
    switch (PI(kArpSwitch - 1)) {
    case 1: // DOWN
        m_iArpPos = 127;
        m_iArpLastKey = 127;
        m_iArpOctave = std::max(PI(kArpSwitch - 2), 1);
        m_iArpDown = 1;
        break;
    case 3: // RANDOM keeps its state
        break;
    default:
        m_iArpPos = 0;
        m_iArpLastKey = 0;
        m_iArpOctave = 1;
        m_iArpDown = 0;
        break;
    }
}

void CSR4TG::ResetArpeggiator() {
    m_iArpPos = 0;
    m_iArpLastKey = 0;
    m_iArpOctave = 1;
    m_iArpDown = 0;
    m_iArpRunning = 0;
    m_iArpLatch = 0;
}

// Unlike ReleaseVoice, this ignores damper and hold, so arpeggiator steps do not pile up under a
// pedal. DeallocOne shortens the list on each pass, which ends the loop.
void CSR4TG::ReleaseAllForced() {
    while (m_iAllocCount > 0) {
        const int v = m_aAlloc[0];
        VOICE_PARAM& b = V(v);
        const int l = v & 3;
        b.gate[l] = 0;
        if (b.vcfState[l] != kEgOff)
            b.vcfState[l] = kEgRelease;
        if (b.vcaState[l] != kEgOff && b.vcaState[l] != kEgKill && b.vcaState[l] != kEgSteal)
            b.vcaState[l] = kEgRelease;
        m_aVoiceNode[size_t(v)].held = 0;
        DeallocOne(v);
    }
    for (auto& slot : m_aSlot)
        slot = SlotNode{};
}

void CSR4TG::CheckArpSwitch() {
    const int on = PI(kArpSwitch);
    if (on != m_iArpRunning) {
        if (!on) {
            // Cleared before AllSoundOff, because NoteOff returns early while the arpeggiator runs
            // and would not reach the key-assign modes.
            m_iArpRunning = 0;
            AllSoundOff();
        } else {
            m_iArpRunning = 1;
            m_aiLatchKeys = m_aiLiveKeys;
            m_iLatchCount = m_iLiveCount;
        }
    }
    // A damper at 64 or more latches the arpeggio just as the switch does. On either change the
    // latched set starts again from the keys that are down now.
    const int latch = (PI(kArpSwitch + 1) != 0 || m_iDamper >= 64) ? 1 : 0;
    if (latch != m_iArpLatch) {
        m_iArpLatch = latch;
        m_aiLatchKeys = m_aiLiveKeys;
        m_iLatchCount = m_iLiveCount;
        // The last note's key is up, so only the latch can have kept it playing. NoteOff tests
        // m_iArpLatch, which is already cleared, and silences the voices if no key remains down.
        if (!latch && m_iArpRunning && m_aiLiveKeys[size_t(m_iLastNote & 127)] == 0)
            NoteOff(m_iLastNote & 127);
    }
}

// Plays one step per call: pick a key from the live or latched set, shift it by the current
// octave, and replace the previous step's voices. Without keys, the voices are released.
void CSR4TG::Arpeggiator() {
    if (!m_iArpRunning)
        return;
    const auto& keys = m_iArpLatch ? m_aiLatchKeys : m_aiLiveKeys;
    const int count = m_iArpLatch ? m_iLatchCount : m_iLiveCount;
    if (count <= 0) {
        ReleaseAllForced();
        return;
    }
    const int range = std::max(PI(kArpSwitch - 2), 1);
    int key = -1, octave = 1;
    switch (PI(kArpSwitch - 1)) {
    case 2: // UP
        // The guard allows one full pass over 128 keys in each octave, so the search ends even if
        // nothing is found. With key 60 alone and a range of 2, the steps alternate between 60 and
        // 72.
        for (int guard = 0; guard <= 128 * range && key < 0; ++guard) {
            if (++m_iArpPos > 127) {
                m_iArpPos = 0;
                m_iArpOctave = m_iArpOctave >= range ? 1 : m_iArpOctave + 1;
            }
            if (keys[size_t(m_iArpPos)])
                key = m_iArpPos;
        }
        octave = m_iArpOctave;
        break;
    case 1: // DOWN
        for (int guard = 0; guard <= 128 * range && key < 0; ++guard) {
            if (--m_iArpPos < 0) {
                m_iArpPos = 127;
                m_iArpOctave = m_iArpOctave <= 1 ? range : m_iArpOctave - 1;
            }
            if (keys[size_t(m_iArpPos)])
                key = m_iArpPos;
        }
        octave = m_iArpOctave;
        break;
    case 0: // UP/DOWN: both end keys sound twice at the turns
        // Keys 60 and 64 with a range of 1 give 60, 64, 64, 60, 60, 64. When an octave is
        // finished, the position is set one step outside the keyboard, -1 or 128, because the next
        // pass moves it before reading.
        for (int guard = 0; guard <= 256 * range && key < 0; ++guard) {
            if (!m_iArpDown) {
                if (++m_iArpPos > 127) {
                    if (m_iArpOctave < range) {
                        ++m_iArpOctave;
                        m_iArpPos = -1;
                        continue;
                    }
                    key = m_iArpLastKey;
                    m_iArpDown = 1;
                    m_iArpPos = key;
                    break;
                }
            } else if (--m_iArpPos < 0) {
                if (m_iArpOctave > 1) {
                    --m_iArpOctave;
                    m_iArpPos = 128;
                    continue;
                }
                key = m_iArpLastKey;
                m_iArpDown = 0;
                m_iArpPos = key;
                break;
            }
            if (keys[size_t(m_iArpPos)])
                key = m_iArpPos;
        }
        octave = m_iArpOctave;
        break;
    default: { // RANDOM
        const int old = m_iArpRegister;
        const int feedback = ((old >> 15) ^ (old >> 14) ^ (old >> 11) ^ (old >> 3)) & 1;
        m_iArpRegister = ((old << 1) | feedback) & 0xFFFF;
        // The low byte of the new value picks an octave from 1 to range, and eight bits of the old
        // value pick a key by rank. With three keys and the byte 200, 3 * 200 / 256 = 2.3, so the
        // third-lowest key plays. Both results stay in range because the byte is always below 256.
        octave = 1 + int(float(range) * float(m_iArpRegister & 0xFF) / 256.0f);
        const int m = int(float(count) * float((old >> 7) & 0xFF) / 256.0f);
        for (int k = 0, seen = 0; k < 128; ++k) {
            if (keys[size_t(k)] && seen++ == m) {
                key = k;
                break;
            }
        }
        break;
    }
    }
    if (key < 0 || key > 127)
        return;
    // At a turn the last key is replayed without checking that it is still down, so its velocity
    // may be 0; 1 is the lowest passed on.
    const int velocity = std::max(keys[size_t(key)], 1);
    // Stored before the octave shift, because a turn adds the current octave again.
    m_iArpLastKey = key;
    const int note = std::clamp(key + 12 * (octave - 1), 0, 127);
    m_iLastNote = note;
    if (m_iGlideCountdown <= 0)
        m_iGlideCountdown = std::max(m_iGlideDelay, 1);
    // Original-poly steps go round the slots on the same voices, so nothing is released before
    // them. In the other modes the forced release ends the previous step first.
    switch (m_iKeyAssign) {
    case kOriginalPoly:
        AllocVoiceOrgPoly(note, velocity, true);
        break;
    case kChordMemory:
        ReleaseAllForced();
        AllocVoiceChord(note, velocity, true);
        break;
    default:
        ReleaseAllForced();
        AllocVoice(note, velocity);
        break;
    }
}

// Carries the voices back to an earlier key after the newest is let go. In trigger mode 1 they
// move without a restart, but only while one of them still sounds; after they have faded out, the
// note has to be struck afresh.
void CSR4TG::MoveVoicesTo(int note, int velocity) {
    bool sounding = false;
    for (int i = 0; i < m_iAllocCount; ++i)
        sounding = sounding || Sounding(m_aAlloc[size_t(i)]);
    if (m_iKeyAssign == kChordMemory) {
        AllocVoiceChord(note, velocity, !(PI(kTriggerMode) == 1 && sounding));
        return;
    }
    AllocVoiceUnison(note, velocity, !(PI(kTriggerMode) == 1 && sounding));
}

void CSR4TG::NoteOff(int note) {
    // Must come first: the unison and chord branch below asks the note manager which keys remain.
    NoteManagerOff(note);
    // Only the live set loses the key. The latched set keeps it, so a latched arpeggio plays on
    // after the hands are lifted.
    if (m_aiLiveKeys[size_t(note & 127)] != 0) {
        m_aiLiveKeys[size_t(note & 127)] = 0;
        --m_iLiveCount;
    }
    if (m_iArpRunning) {
        if (m_iLiveCount == 0 && !m_iArpLatch)
            ReleaseAllForced();
        return;
    }
    switch (m_iKeyAssign) {
    case kPoly:
        DeallocVoice(note);
        break;
    case kUnison:
    case kChordMemory: {
        const int latest = NoteManagerLatest();
        if (latest >= 0) {
            const NoteNode& n = m_aNotes[size_t(latest)];
            // The newest key is the one already playing, so an older key was released and nothing
            // changes. Holding 60 then 64, releasing 60 keeps 64, while releasing 64 goes back to
            // 60.
            if (n.note == m_iLastNote)
                break;
            m_iLastNote = n.note;
            if (m_iGlideCountdown <= 0)
                m_iGlideCountdown = std::max(m_iGlideDelay, 1);
            MoveVoicesTo(n.note, n.velocity);
        } else {
            ReleaseAllAllocated();
        }
        break;
    }
    case kOriginalPoly:
        for (int s = 0; s < 4; ++s) {
            SlotNode& slot = m_aSlot[size_t(s)];
            if (!slot.used || slot.held || slot.note != note)
                continue;
            if (m_iDamper >= 64 || PI(kKeyAssignHold) != 0) {
                slot.held = 1;
                continue;
            }
            slot.used = 0;
            // Checked after this slot is freed, so it tells whether another key, pressed or
            // sustained, still needs the shared voices.
            bool any = false;
            for (const auto& other : m_aSlot)
                any = any || other.used;
            ResetVoiceOrgPoly(1 << s, !any);
        }
        break;
    default:
        break;
    }
}

// Goes through NoteOff, so notes under the damper or key hold stay sustained, unlike in
// AllSoundOff.
void CSR4TG::AllNoteOff() {
    ResetArpNoteOnLatch();
    for (int n = 0; n < 128; ++n)
        NoteOff(n);
}

void CSR4TG::ResetAllVoice() {
    for (int v = 0; v < kMaxVoices; ++v) {
        if (Sounding(v)) {
            V(v).gate[v & 3] = 0;
            V(v).vcaState[v & 3] = kEgKill;
        }
    }
    ResetVoiceList();
}

// The first steps end notes the ordinary way, and damper or hold may still defer them.
// ResetAllVoice then kills whatever still sounds and rebuilds the lists regardless.
void CSR4TG::AllSoundOff() {
    HoldOffNoteManager();
    ResetArpNoteOnLatch();
    for (int n = 0; n < 128; ++n)
        NoteOff(n);
    HoldOff();
    HoldOffOrgPoly();
    ResetAllVoice();
}

void CSR4TG::ResetAllControllers() {
    AllSoundOff();
    ResetMIDIEvents();
}

// Divides the voice total into groups of u unison voices, one group per note. In poly mode a total
// of 32 with u = 5 gives 6 groups and 30 active voices. A u at or above the total becomes the
// total, in one group. A nonzero force resets the voices even when the numbers stay the same.
void CSR4TG::CheckVoiceNum(int force) {
    const int total = std::clamp(PI(kTotalVoices), 1, 128);
    int u = std::clamp(PI(kUnisonVoices), 1, 16);
    int groups;
    if (u >= total) {
        u = total;
        groups = 1;
    } else {
        switch (m_iKeyAssign) {
        case kUnison:
        case kOriginalPoly:
            groups = 1;
            break;
        case kChordMemory:
            groups = std::max(std::min(total / u, std::max(m_iChordCount, 1)), 1);
            break;
        default:
            groups = total / u;
            break;
        }
    }
    const int active = groups * u;
    // A change ends all notes and resets every voice, so unchanged settings must leave here.
    if (!force && total == m_iTotalVoices && u == m_iUnisonVoices && groups == m_iVoiceGroups &&
        active == m_iActiveVoices)
        return;
    // The blocks render what is pending with the pool they had.
    CatchUpAll();
    m_iTotalVoices = total;
    m_iUnisonVoices = u;
    m_iVoiceGroups = groups;
    m_iActiveVoices = active;
    // Rounds up to whole blocks: 30 voices need 8, the last one with two lanes unused.
    m_iBlockCount = (active + 3) / 4;
    ResetVoiceList();
    Setup();
}

void CSR4TG::CheckKeyAssignMode() {
    const int mode = std::clamp(PI(kKeyAssignMode), 0, 3);
    if (mode == m_iKeyAssign)
        return;
    // Going from poly to chord memory with keys in the list stores them as the chord. This has to
    // precede the CheckVoiceNum call below, which empties the note list.
    if (m_iKeyAssign == kPoly && mode == kChordMemory && m_iNoteCount > 0)
        SetChordMemoryData();
    m_iKeyAssign = mode;
    // Forced, because the group count depends on the mode and the voices of the old mode must not
    // remain.
    CheckVoiceNum(1);
}

void CSR4TG::CheckHoldSwitch() {
    const int hold = PI(kKeyAssignHold);
    if (hold == m_iHold)
        return;
    m_iHold = hold;
    // Damper and key hold each sustain notes, so switching hold off frees them only if the damper
    // is up too.
    if (hold == 0 && m_iDamper < 64) {
        HoldOffNoteManager();
        if (m_iKeyAssign == kOriginalPoly)
            HoldOffOrgPoly();
        else
            HoldOff();
    }
}

// ---- chord memory and scales ----

void CSR4TG::RebuildChord() {
    // The upward scan puts the lowest note in entry 0, which AllocVoiceChord takes as the root.
    // Zero and negative map values count as absent. The forced voice check adapts the groups to
    // the new chord size and ends the sounding notes.
    m_iChordCount = 0;
    for (auto& entry : m_aChord)
        entry = {-128, 0};
    for (int n = 0; n < 128; ++n)
        if (m_aChordMap[size_t(n)] > 0)
            m_aChord[size_t(m_iChordCount++)] = {n, m_aChordMap[size_t(n)]};
    CheckVoiceNum(1);
}

// Reads 128 bytes, one velocity per note number. Bytes above 127 turn negative and are left out of
// the chord by RebuildChord.
bool CSR4TG::SetChordMemory(const char* map) {
    if (!map)
        return false;
    for (int n = 0; n < 128; ++n)
        m_aChordMap[size_t(n)] = int(static_cast<signed char>(map[n]));
    RebuildChord();
    return true;
}

// Writes exactly 128 bytes with no terminator, so the buffer must have that much room.
void CSR4TG::GetChordMemory(char* out) const {
    for (int n = 0; n < 128; ++n)
        out[n] = char(m_aChordMap[size_t(n)]);
}

// A velocity of 0 or less removes the note from the chord.
void CSR4TG::SetEditChordMemoryData(int note, int velocity) {
    if (note < 0 || note > 127)
        return;
    m_aChordMap[size_t(note)] = std::clamp(velocity, 0, 127);
    RebuildChord();
}

void CSR4TG::SetChordMemoryData() {
    if (m_iNoteCount == 0)
        return;
    m_aChordMap.fill(0);
    // The list is copied before RebuildChord clears it. If a note appears twice, the later
    // velocity stays.
    for (int i = 0; i < m_iNoteCount; ++i)
        m_aChordMap[size_t(m_aNotes[size_t(i)].note)] = m_aNotes[size_t(i)].velocity;
    RebuildChord();
}

// Stores the offset in semitones, so 50 cents become 0.5. Scales 0 to 11 are chosen in
// TuningOffset as types 4 to 15.
bool CSR4TG::SetUserScale(int scale, int pitchClass, int cents) {
    if (scale < 0 || scale > 11 || pitchClass < 0 || pitchClass > 11 || cents < -99 || cents > 99)
        return false;
    m_afUserScale[scale][pitchClass] = float(cents) / 100.0f;
    return true;
}

float CSR4TG::TuningOffset(int note) {
    const int type = GI(kScaleType);
    const int key = GI(kScaleKey);
    // The second modulo keeps the degree within 0 to 11 when the note is below the key: note 2
    // with key 5 gives -3, then 9.
    const int degree = ((note - key) % 12 + 12) % 12;
    switch (type) {
    case 0:
        return 0.0f;
    case 1:
        // Draws a new value on each call, between -16/99 and 15/99 semitone, so the same note may
        // be tuned differently each time.
        return RandomScale() / 99.0f;
    case 2:
        return kScaleMajor[degree];
    case 3:
        return kScaleMinor[degree];
    default:
        // User scales are indexed by the note's own pitch class, so the scale key does not shift
        // them as it does the pure tunings.
        if (type >= 4 && type <= 15)
            return m_afUserScale[type - 4][note % 12];
        return 0.0f;
    }
}

int CSR4TG::GetVcoLedStatus() const {
    // Outside original-poly the four oscillators work together, so the four bits are set or
    // cleared as one.
    if (m_iKeyAssign != kOriginalPoly)
        return m_iAllocCount > 0 ? 15 : 0;
    int bits = 0;
    // A bit needs both a claimed slot and an oscillator gate in voice 0 that is not closed; a
    // running damping count still passes as open.
    for (int s = 0; s < 4; ++s)
        if (m_aSlot[size_t(s)].used && m_pVoice[0]->oscGate[s][0] != 0)
            bits |= 1 << s;
    return bits;
}
