// Tone generator: voice set-up (SetVoice), the wave-sequence state machine and the choice
// of a wave's sample data, with the fixed tables they read. Step links, step and wave
// numbers come from performance data: every walk accepts links 1..127 only, stops after
// 127 steps and detects cycles, and a bad link ends the chain.
#include "BrenikTG.h"

#include <algorithm>
#include <bitset>
#include <cmath>

namespace {

using Clarent::FeldaneSampleBankReader;

// Entry 0 of Steps is not a usable step, because link 0 means "no step". This is therefore both
// the highest valid link and the bound on every walk.
constexpr int kMaxSteps = NUM_BRENIK_WAVESEQ_STEPS_BRENIK - 1;

// Computed once by the constructor and then only read. The static accessors below clamp their
// index, so callers may pass sums that run outside a table.
struct Tables {
    float rate[100];
    float level[100];
    float squared[129];
    int rampRate[100];
    int rampCurve[256];
    float fallCurve[256];
    int lfoRate[100];
    float panL[101], panR[101];

    Tables() {
        // Rate per update: about 1/i up to 16, then geometric to 0.000366 at 99.
        rate[0] = rate[1] = 0.99998f;
        for (int i = 2; i <= 16; ++i) rate[i] = 1.0f / float(i);
        for (int i = 17; i < 100; ++i) rate[i] = float(0.0625 * std::pow(0.000366 / 0.0625, (i - 16) / 83.0));
        for (int i = 0; i < 100; ++i) level[i] = float(i) / 99.0f;
        for (int i = 0; i < 129; ++i) squared[i] = float(i) * float(i) / 16384.0f;
        // 127 squared over 16384 would give 0.9844. Both top entries are set just under 1 so that
        // an unmodulated index of 127 already gives practically full level; index 64 gives 0.25.
        squared[127] = squared[128] = 0.99998f;
        // Pitch-ramp steps: 65535, 32769, then about 65536/i up to 16, geometric to 24 at 99.
        rampRate[0] = 0, rampRate[1] = 65535, rampRate[2] = 32769;
        for (int i = 3; i <= 16; ++i) rampRate[i] = int(std::lround(65536.0 / i));
        for (int i = 17; i < 100; ++i) rampRate[i] = int(std::lround(4096.0 * std::pow(24.0 / 4096.0, (i - 16) / 83.0)));
        // Rising exponential through the given first rows, as 16-bit fractions.
        static constexpr int kGiven[8] = {0, 1065, 2114, 3147, 4162, 5162, 6145, 7113};
        // The first eight rows are taken as given and the formula takes over at 8, where it yields
        // about 8060, continuing the climb from 7113.
        for (int i = 0; i < 256; ++i)
            rampCurve[i] = i < 8 ? kGiven[i] : std::min(65535, int(std::lround(65536.0 * (1.0 - std::exp(-0.016405 * i)))));
        // Falling segments of Env1: the same shape normalised to reach 1.
        const double norm = 1.0 - std::exp(-0.016405 * 255);
        for (int i = 0; i < 256; ++i) fallCurve[i] = float((1.0 - std::exp(-0.016405 * i)) / norm);
        // LFO phase step per 42 ms update (16-bit phase): 0.05 Hz to 12 Hz, exponential.
        for (int i = 0; i < 100; ++i) lfoRate[i] = std::max(1, int(std::lround(0.05 * std::pow(240.0, i / 99.0) * 65536.0 * 0.042)));
        // Equal-power pan in steps of 1/255 (181/255 at the centre).
        for (int p = 0; p <= 100; ++p) {
            const double a = p * 3.14159265358979323846 / 200.0;
            // At p = 0 the cosine gives 256, which the cap turns into 255, so a hard-panned side
            // reaches exactly 1.0.
            panL[p] = float(std::min(255L, std::lround(256.0 * std::cos(a)))) / 255.0f;
            panR[p] = float(std::min(255L, std::lround(256.0 * std::sin(a)))) / 255.0f;
        }
    }
};

// A function-local static is built on first use, and C++ makes that initialisation thread-safe.
// The first caller pays for all the pow, exp and cos calls.
const Tables& tables() {
    static const Tables t;
    return t;
}

constexpr int kLfoFade[100] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                               21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40,
                               41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60,
                               61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80,
                               81, 83, 85, 90, 95, 100, 110, 120, 130, 140, 150, 180, 210, 240, 270, 300, 400, 500, 600, 700};

// Indexed by the low two bits of PatchOutput: bit 0 switches the left output on and bit 1 the
// right, so 3 feeds both.
constexpr float kRouteL[4] = {0, 1, 0, 1};
constexpr float kRouteR[4] = {0, 0, 1, 1};

int clampi(int v, int lo, int hi) noexcept { return v < lo ? lo : v > hi ? hi : v; }

// Key follow of a WaveSlope percentage: 32768 at 50 (one semitone per key), signed.
int slopeFactor(int slope) noexcept {
    // Taking the magnitude first makes truncation symmetrical for both signs. Slope 100 would give
    // 65536 and is held at 65535; slope -50 gives -32768.
    const int magnitude = std::min(65535, std::abs(slope) * 65536 / 100);
    return slope < 0 ? -magnitude : magnitude;
}

} // namespace

float BrenikTG::RateTable(int i) noexcept { return tables().rate[clampi(i, 0, 99)]; }
float BrenikTG::LevelCurve(int i) noexcept { return tables().level[clampi(i, 0, 99)]; }
float BrenikTG::SquaredGain(int i) noexcept { return tables().squared[clampi(i, 0, 128)]; }
int BrenikTG::PitchRampRate(int i) noexcept { return tables().rampRate[clampi(i, 0, 99)]; }
int BrenikTG::PitchRampCurve(int i) noexcept { return tables().rampCurve[clampi(i, 0, 255)]; }
float BrenikTG::Env1FallCurve(int i) noexcept { return tables().fallCurve[clampi(i, 0, 255)]; }
int BrenikTG::LfoRate(int i) noexcept { return tables().lfoRate[clampi(i, 0, 99)]; }
int BrenikTG::LfoFade(int i) noexcept { return kLfoFade[clampi(i, 0, 99)]; }
float BrenikTG::PanLeft(int p) noexcept { return tables().panL[clampi(p, 0, 100)]; }
float BrenikTG::PanRight(int p) noexcept { return tables().panR[clampi(p, 0, 100)]; }

// A 16-bit shift register: the new low bit is the XOR of bits 15, 14, 11 and 3 of the old state. A
// state of 0 reproduces itself, so random_ has to hold a nonzero value for the sequence to move.
int BrenikTG::Random() noexcept {
    const int s = random_;
    const int bit = ((s ^ (s << 1) ^ (s << 4) ^ (s << 12)) >> 15) & 1;
    random_ = ((s << 1) | bit) & 0xFFFF;
    return random_;
}

// The four gains peak at the tips of a diamond: 0 at lowest x, 1 at lowest y, 2 at highest x, 3 at
// highest y. With x = y = 0 they come to 16383, 16382, 16383 and 16387. Callers pass both axes
// within the signed 16-bit range.
void BrenikTG::VectorGains(int x, int y, int gains[4]) noexcept {
    const int s = clampi(x + y + 65536, 32767, 98302);
    const int dlt = clampi(y - x, -32768, 32767);
    gains[0] = int((int64_t(98302 - s) * (dlt + 32768)) >> 16);
    gains[1] = int((int64_t(98302 - s) * (32767 - dlt)) >> 16);
    gains[2] = int((int64_t(s - 32767) * (32767 - dlt)) >> 16);
    // The last gain takes whatever the truncating shifts left over, so the four add up to exactly
    // 65535.
    gains[3] = (65535 - gains[0] - gains[1] - gains[2]) & 0xFFFF;
}

// --- chain helpers ---

const BRENIK_WAVESTEP* BrenikTG::stepAt(const tagmvblockbrenik& seq, int link) noexcept {
    return link >= 1 && link <= kMaxSteps ? &seq.Steps[link] : nullptr;
}

// Turns a position in the chain (0 is FirstLink) into a link by walking it. A broken link, a
// cycle, a negative ordinal or one past the end all give 0, which cannot be mistaken for a step.
int BrenikTG::stepAtOrdinal(const tagmvblockbrenik& seq, int ordinal) noexcept {
    std::bitset<NUM_BRENIK_WAVESEQ_STEPS_BRENIK> seen;
    int link = seq.Header.FirstLink.get();
    for (int k = 0; k < kMaxSteps; ++k) {
        if (!stepAt(seq, link) || seen[size_t(link)]) return 0;
        if (k == ordinal) return link;
        seen.set(size_t(link));
        link = seq.Steps[link].NextLink.get();
    }
    return 0;
}

// --- voice set-up ---

void BrenikTG::silenceVoice_(VOICE_PARAM& b, int l) noexcept {
    // Both marks are cleared together: laneMask lets UpdateWaveSequence skip a whole idle block,
    // and sounding is tested for each lane.
    b.sounding[l] = 0;
    b.laneMask &= ~(1u << l);
}

// Voices are packed four to a block, and v & 3 selects the lane in every array. The order of the
// stages matters: source pointers and values come first, then the levels, filter and mix computed
// from them, and the wave sequence last, since its gains use voiceLevel, headroom and mixGain. An
// entry lacking any of its three records is ignored.
void BrenikTG::SetVoice(BRENIK_VOICE_LIST* entry) noexcept {
    if (!entry || !entry->oscRec || !entry->partRec || !entry->patchRec) return;
    const int v = entry->voiceNumber;
    VOICE_PARAM& b = blockOf(v);
    const int l = v & 3;
    const INDIV_BRENIK& osc = *entry->oscRec;
    const partbrenik& part = *entry->partRec;
    const tagPATCH_BRENIK& patch = *entry->patchRec;

    // Fresh lane: every field back to its idle value.
    b.ampP[l] = b.ampT[l] = b.ampS[l] = b.envP[l] = b.envT[l] = b.envS[l] = 0.0f;
    b.cutS[l] = b.resS[l] = 0.0f;
    for (int k = 0; k < 2; ++k) {
        b.gainP[k][l] = b.gainT[k][l] = b.gainS[k][l] = 0.0f;
        b.fadeP[k][l] = b.fadeT[k][l] = 1.0f, b.fadeS[k][l] = 0.0f;
        b.wsRestart[k][l] = 0;
    }
    for (int k = 0; k < 4; ++k) b.fy[k][l] = 0.0f;
    b.fbPrev[l] = b.emphPrev[l] = 0.0f;

    b.voice[l] = v, b.part[l] = entry->part, b.oscCount[l] = entry->oscCount, b.slot[l] = entry->slot;
    b.note[l] = entry->note, b.velocity[l] = entry->velocity, b.curvedVel[l] = entry->curvedVelocity;
    b.muted[l] = muteOverride_ ? 0 : entry->muted;
    for (int s = 0; s < 4; ++s) b.sibling[s][l] = entry->sibling[s];
    // Centres the key on note 64: note 0 gives -128, 64 gives 0 and 127 gives 126. Key-follow
    // products are then shifted right by 7 or divided by 16384.
    b.keyPos[l] = 2 * entry->note - 128;
    b.transpose[l] = part.Transpose, b.microKey[l] = part.MicroTuneKey, b.hardSync[l] = patch.HardSync;
    b.wheelRange[l] = osc.PitchWheelRange;
    b.pitchAmt[0][l] = osc.PitchSrc1Amt, b.pitchAmt[1][l] = osc.PitchSrc2Amt;
    b.filterAmt[0][l] = osc.FilterSrc1Amt, b.filterAmt[1][l] = osc.FilterSrc2Amt;
    b.ampAmt[0][l] = osc.AmpSrc1Amt, b.ampAmt[1][l] = osc.AmpSrc2Amt;
    b.mixXAmt[0][l] = patch.MixModXSrc1Amt, b.mixXAmt[1][l] = patch.MixModXSrc2Amt;
    b.mixYAmt[0][l] = patch.MixModYSrc1Amt, b.mixYAmt[1][l] = patch.MixModYSrc2Amt;
    b.patchOutput[l] = osc.PatchOutput, b.slope[l] = slopeFactor(osc.WaveSlope);
    // The lane keeps plain pointers to the records. NextWSStep, StartWSStep and the output, filter
    // and mix functions read through them later, so the records must outlive the voice's use of
    // the lane.
    b.partRec[l] = &part, b.patchRec[l] = &patch, b.oscRec[l] = &osc;
    // The sources are kept as pointers and dereferenced at each use, so one lookup here serves all
    // later reads.
    b.srcLfoRate[0][l] = getModSrc(v, osc.Lfo1RateSrc1Type), b.srcLfoAmt[0][l] = getModSrc(v, osc.Lfo1AmtSrc1Type);
    b.srcLfoRate[1][l] = getModSrc(v, osc.Lfo2RateSrc1Type), b.srcLfoAmt[1][l] = getModSrc(v, osc.Lfo2AmtSrc1Type);
    b.srcPitch[0][l] = getModSrc(v, osc.PitchSrc1Type), b.srcPitch[1][l] = getModSrc(v, osc.PitchSrc2Type);
    b.srcFilter[0][l] = getModSrc(v, osc.FilterSrc1Type), b.srcFilter[1][l] = getModSrc(v, osc.FilterSrc2Type);
    b.srcAmp[0][l] = getModSrc(v, osc.AmpSrc1Type), b.srcAmp[1][l] = getModSrc(v, osc.AmpSrc2Type);
    b.srcMixX[0][l] = getModSrc(v, patch.MixModXSrc1), b.srcMixX[1][l] = getModSrc(v, patch.MixModXSrc2);
    b.srcMixY[0][l] = getModSrc(v, patch.MixModYSrc1), b.srcMixY[1][l] = getModSrc(v, patch.MixModYSrc2);

    // Source types: 0, 1 the LFOs, 2 Env1, 3 the amp envelope (kept by the updates), then the
    // note and controller values 4..12 snapshot here and refreshed by the voice update.
    const int pressure = std::min(127, polyAftertouch_[size_t(entry->note & 127)] + aftertouch_);
    // Entry 7 is key plus channel pressure capped at 127; entry 8 adds the modulation wheel and is
    // capped again. The order must match the source numbers, as CalcDynamicStart indexes modSrc
    // directly with 4..12.
    const int values[kModSources] = {0, 0, 0, 0, entry->velocity, entry->curvedVelocity, entry->note, pressure,
                                     std::min(127, pressure + modWheel_), modWheel_, foot_, assignAValue_, assignBValue_};
    for (int k = 0; k < kModSources; ++k) b.modSrc[k][l] = values[k];
    // Keeps the lane out of laneMask while its fields are being filled; it is put back just before
    // the wave sequence starts.
    silenceVoice_(b, l);

    // Filter mode.
    const bool mode15 = osc.FilterExciter & 0x80;
    // 1.5 is exactly representable in a float, which is why setVoiceFilterTarget_ can test for
    // this mode with ==. In this mode the low seven bits feed the resonance there, so the exciter
    // is zero here.
    b.filterType[l] = mode15 ? 1.5f : 1.0f;
    b.exciter[l] = mode15 ? 0.0f : LevelCurve(osc.FilterExciter & 0x7F);

    // LFOs.
    const uint8_t rates[2] = {osc.Lfo1Rate, osc.Lfo2Rate}, amts[2] = {osc.Lfo1Amt, osc.Lfo2Amt};
    const uint8_t delays[2] = {osc.Lfo1Delay, osc.Lfo2Delay}, fades[2] = {osc.Lfo1FadeIn, osc.Lfo2FadeIn};
    const uint8_t shapes[2] = {osc.Lfo1Shape, osc.Lfo2Shape};
    for (int k = 0; k < 2; ++k) {
        b.lfoRate[k][l] = rates[k];
        b.lfoShape[k][l] = shapes[k] & 0x7F;
        // Only shapes with bit 7 set restart at phase 0; otherwise the LFO runs on from the phase
        // the lane already holds.
        if (shapes[k] & 0x80) b.lfoPhase[k][l] = 0;
        const int full = int(int64_t(std::min<int>(amts[k], 127)) * 0x7FFFFF / 127);
        b.lfoTarget[k][l] = full;
        // Without a fade the full depth applies at once. Otherwise it climbs from 0 in equal
        // steps: amount 127 with fade 10 gives 8388607 / 11 = 762600 per step. The minimum of 1
        // keeps small amounts from getting a zero step.
        if (fades[k] == 0) b.lfoAmount[k][l] = full, b.lfoFadeStep[k][l] = 0;
        else b.lfoAmount[k][l] = 0, b.lfoFadeStep[k][l] = std::max(1, full / LfoFade(fades[k]));
        b.lfoDelay[k][l] = delays[k] == 0 ? 0 : LfoFade(delays[k]);
        b.lfoOut[k][l] = 0;
    }

    // Micro-tuning and pitch ramp.
    const int micro = microTuning_(entry->part, entry->note, true);
    // For a negative amount the velocity is counted down from 127, so the product is never
    // negative and soft notes get the deeper ramp. The same device is used for the voice level
    // below.
    const int rampVel = osc.PitchRampVelAmt >= 0 ? entry->velocity : entry->velocity - 127;
    // The velocity term is 63 when it has no effect and reaches 127 at full velocity and amount
    // (16129 + 16383 = 32512, shifted by 8). It scales PitchRampAmt before the division by 4.
    b.rampDepth[l] = (((rampVel * osc.PitchRampVelAmt + 16383) >> 8) & 0xFF) * osc.PitchRampAmt >> 2;
    // Entry 0 of the ramp table is 0, a ramp that would stand still, so rate 0 is mapped to the
    // largest step instead.
    b.rampRate[l] = osc.PitchRampRate == 0 ? 65535 : PitchRampRate(osc.PitchRampRate);
    b.rampPhase[l] = osc.PitchRampRate >= 100 || osc.PitchRampAmt == 0 ? 65536 : 0;
    // Pitch relative to key 60 (60 * 128 = 7680), in 1/128 semitones at slope 50: key 61 gives 128
    // * 2 * 32768 >> 16 = 128.
    b.startPitch[l] = int((int64_t(micro) + int64_t(entry->note + globalTranspose_ + part.Transpose) * 128 - 7680) * 2 * b.slope[l] >> 16);
    b.pitchOffset[l] = 0;

    setVoiceOutput_(b, l);

    // Voice level.
    const int velAmt = osc.AmpEgAmtVelAmt;
    // Unity is 32767. An amount of 127 at velocity 127 gives 32258 + 32767 = 65025, nearly twice
    // the level; an amount of -127 gives that same boost at velocity 0 and none at 127.
    const int velTerm = velAmt * (velAmt >= 0 ? entry->velocity : entry->velocity - 127) * 2 + 32767;
    b.voiceLevel[l] = LevelCurve(osc.Level) * LevelCurve(part.Level) * std::max(0.0f, float(velTerm) / 32768.0f);
    const int h = std::min(std::abs(int(osc.AmpSrc1Amt)) + std::abs(int(osc.AmpSrc2Amt)), 127);
    // For h within 0..127 the XOR equals (127 - h) << 8. This lowers the resting level by the
    // total modulation amount, leaving room for the sources to raise it again in setLayerGains_.
    b.headroom[l] = (h << 8) ^ 0x7F00;

    setVoiceEnvelopes_(b, l, osc);
    b.ampP[l] = b.ampStart[l], b.ampT[l] = b.ampStart[l];
    b.envP[l] = b.envT[l] = b.envStart[l];

    setVoiceFilterTarget_(b, l);
    // Cutoff and resonance begin at their targets, so a new note does not sweep in from the values
    // of the lane's previous note.
    b.cutP[l] = b.cutT[l], b.resP[l] = b.resT[l];

    // Vector mix of the patch (slot-0 voice) before the layers take their gains.
    // (The slot-0 voice starts first and has already written its siblings' gains.)
    b.mixStage[l] = -1;
    // Only slot 0 computes the mix; the other slots leave mixGain as slot 0 wrote it. Resetting it
    // for them here would discard their share.
    if (entry->slot == 0) b.mixGain[l] = 1.0f, startMix_(v);

    // Must precede InitWaveSequence: SetWaveform may silence the voice for a wave of 31 or less,
    // and marking the lane afterwards would undo that. The check of sounding further down relies
    // on the same order.
    b.sounding[l] = 1;
    b.laneMask |= 1u << l;
    b.pitchOffset[l] = 0;
    InitWaveSequence(osc, v);
    b.gate[l] = 1;
    b.envCounter[l] = b.voiceCounter[l] = 0;
    if (b.sounding[l]) {
        // Done after the sequence has started because that sets the layers' base pitch. Equal base
        // and target with a zero step mean the note begins without a glide.
        b.pitchBase[l] = b.pitchTarget[l] = pitchBaseTarget_(b, l), b.pitchStep[l] = 0.0f;
        updatePitch_(b, l);
    }
}

// Output 0..100 is a pan position, 101..103 select one or both of the sends, 104 is both sends
// plus the centre, and 105 takes the routing from the patch. Any other value leaves all four
// outputs at zero.
void BrenikTG::setVoiceOutput_(VOICE_PARAM& b, int l) noexcept {
    const partbrenik& part = *b.partRec[l];
    const INDIV_BRENIK& osc = *b.oscRec[l];
    const int out = part.Output;
    float gl = 0.0f, gr = 0.0f;
    int r1 = 0, r2 = 0;
    if (out >= 0 && out <= 100) {
        // Velocity and key shift the position before clamping: output 50, velocity 100 and
        // PanVelAmt 64 add 6400 >> 7 = 50, which ends at 100, fully right.
        const int p = clampi(out + (b.velocity[l] * osc.PanVelAmt >> 7) + (b.keyPos[l] * osc.PanKbdAmt >> 7), 0, 100);
        gl = PanLeft(p), gr = PanRight(p);
    } else if (out == 101) {
        r1 = 1;
    } else if (out == 102) {
        r1 = r2 = 1;
    } else if (out == 103) {
        r2 = 1;
    } else if (out == 104) {
        r1 = r2 = 1, gl = gr = 181.0f / 255.0f;
    } else if (out == 105) {
        // PatchOutput 5 (binary 0101), for example, gives the left output and the first send.
        gl = kRouteL[osc.PatchOutput & 3], gr = kRouteR[osc.PatchOutput & 3];
        r1 = osc.PatchOutput >> 2 & 1, r2 = osc.PatchOutput >> 3 & 1;
    }
    if (b.muted[l]) gl = gr = 0.0f, r1 = r2 = 0;
    b.gainL[l] = gl, b.gainR[l] = gr, b.route1[l] = r1, b.route2[l] = r2;
    b.display[l] = (b.part[l] & 7) * 4 + (b.slot[l] & 3);
}

// If the first rate of an envelope is zero or less, its first segment is dropped: it starts at
// level 1 heading for level 2 instead of at level 0 heading for level 1. The levels are read only
// after setEnvelopeRates_ has filled them.
void BrenikTG::setVoiceEnvelopes_(VOICE_PARAM& b, int l, const INDIV_BRENIK& osc) noexcept {
    bool skipEnv = false, skipAmp = false;
    setEnvelopeRates_(b, l, osc, &skipEnv, &skipAmp);
    b.envStage[l] = skipEnv ? 1 : 0, b.envPhase[l] = 0.0f;
    b.envStart[l] = b.envLevel[skipEnv ? 1 : 0][l], b.envTarget[l] = b.envLevel[skipEnv ? 2 : 1][l];
    b.ampStage[l] = skipAmp ? 1 : 0, b.ampPhase[l] = 0.0f;
    b.ampStart[l] = b.ampLevel[skipAmp ? 1 : 0][l], b.ampTarget[l] = b.ampLevel[skipAmp ? 2 : 1][l];
}

// Rates and levels of both envelopes from the records, the velocity, the key and the
// sound-edit offsets; the voice update calls it again so edits reach sounding voices.
void BrenikTG::setEnvelopeRates_(VOICE_PARAM& b, int l, const INDIV_BRENIK& osc, bool* skipEnv, bool* skipAmp) noexcept {
    const int key = b.keyPos[l], cv = b.curvedVel[l];
    const int envEdit = soundEditRate_(kEditEnvelope), ampEdit = soundEditRate_(kEditAmp);
    for (int k = 0; k < 4; ++k) {
        // A lower index is a faster rate. Amount 64 with curved velocity 100 gives -6400 >> 7 =
        // -50, so rate 60 becomes 10. The right shift rounds down, so even a product of 1
        // subtracts 1.
        const int er = osc.Env1Rate[k] + (-(osc.Env1RateVelAmt * cv) >> 7) + (osc.Env1RateKbdAmt * key >> 7) + envEdit;
        const int ar = osc.AmpEgRate[k] + (-(osc.AmpEgRateVelAmt * cv) >> 7) + (osc.AmpEgRateKbdAmt * key >> 7) + ampEdit;
        // The two pointers go together: testing skipEnv guards the write through both, so pass
        // both or neither.
        if (k == 0 && skipEnv) *skipEnv = er <= 0, *skipAmp = ar <= 0;
        b.envRate[k][l] = RateTable(er);
        b.ampRate[k][l] = RateTable(ar);
        b.ampLevel[k][l] = LevelCurve(osc.AmpEgLevel[k]);
    }
    // Env1 has five levels around its four rates, while the amp envelope has only four levels.
    for (int k = 0; k < 5; ++k) b.envLevel[k][l] = LevelCurve(osc.Env1Level[k]);
    // The -1 followed by the 8-bit mask makes amount 0 wrap to 255, full depth. Amount 127 at
    // velocity 127 gives 252; amount -64 at velocity 100 gives 155, so negative amounts reduce the
    // depth as velocity rises.
    b.envDepth[l] = float(((osc.Env1VelAmt * b.velocity[l] * 4 - 1) >> 8) & 0xFF);
}

void BrenikTG::SetSoundEditOffset(SoundEdit which, int value) noexcept {
    // Relaxed atomics keep each value whole between threads but give no order between different
    // offsets.
    if (which >= 0 && which < kSoundEdits) soundEdit_[size_t(which)].store(clampi(value, 0, 127), std::memory_order_relaxed);
}

int BrenikTG::SoundEditOffset(SoundEdit which) const noexcept {
    // An unknown selector reads as 64, the neutral centre, and so changes nothing.
    return which >= 0 && which < kSoundEdits ? soundEdit_[size_t(which)].load(std::memory_order_relaxed) : 64;
}

// A rate or depth offset: the knob's distance from its centre, 64 steps giving 99.
int BrenikTG::soundEditRate_(SoundEdit which) const noexcept {
    // The scale is 99 / 64: a stored 0 gives -99, 64 gives 0, and 127 gives 97 after truncation.
    return int(float(SoundEditOffset(which) - 64) * 1.546875f);
}

void BrenikTG::setVoiceFilterTarget_(VOICE_PARAM& b, int l) noexcept {
    const INDIV_BRENIK& osc = *b.oscRec[l];
    // The knob moves the cutoff by up to 99 table steps: (127 * 99 - 6336) / 64 = 97 at the top
    // and -99 at the bottom, with the sum clamped to the table.
    float cutoff = LevelCurve(clampi(osc.FilterCutoff + (SoundEditOffset(kEditCutoff) * 99 - 6336) / 64, 0, 99));
    if (b.filterType[l] == 1.5f) cutoff += 0.09375f;
    cutoff += float(b.keyPos[l] * osc.FilterKbdAmt) / 16384.0f;
    // Kept before the modulation sources are added, so it holds only the static part: record, edit
    // offset and key.
    b.cutoffBase[l] = cutoff;
    cutoff += float(*b.srcFilter[0][l] * b.filterAmt[0][l] + *b.srcFilter[1][l] * b.filterAmt[1][l]) / 16384.0f;
    cutoff = std::clamp(cutoff, 0.0f, 1.0f);
    if (cutoff < 0.00001f) cutoff = 0.0f;
    const int index = int(cutoff * 8191.0f);
    if (b.filterType[l] == 1.5f) {
        b.cutT[l] = 1.0f - filterCoefficient(index);
        const int res = std::min(osc.FilterExciter & 0x7F, 99) + SoundEditOffset(kEditResonance) + 64;
        // A sum of 128 or less means no resonance. With the edit knob at 64, a stored 50 gives
        // 178, and 178 % 128 = 50 yields about 2.26. The cap at 227 limits the result to 99 *
        // 0.03348485 + 0.585 = 3.9.
        b.resonance[l] = res <= 128 ? 0.0f : float(std::min(res, 227) % 128) * 0.03348485f + 0.585f;
        b.resT[l] = b.resonance[l] * filterResonance(index);
    } else {
        // Open at full cutoff: the coefficient is the cutoff itself (see docs).
        b.cutT[l] = cutoff, b.resT[l] = 0.0f;
    }
}

void BrenikTG::startMix_(int v) noexcept {
    VOICE_PARAM& b = blockOf(v);
    const int l = v & 3;
    const tagPATCH_BRENIK& patch = *b.patchRec[l];
    // The signed byte goes into the top of a 32-bit value, leaving 24 bits of fraction below it.
    // The unsigned casts avoid shifting a negative number. writeMixGains_ takes the upper half, so
    // 64 reads back as 16384.
    b.mixX[l] = int32_t(uint32_t(uint8_t(patch.MixX[0])) << 24);
    b.mixY[l] = int32_t(uint32_t(uint8_t(patch.MixY[0])) << 24);
    if (b.oscCount[l] > 1) {
        b.mixStage[l] = 0;
        // A stage time of 0 becomes 1, so a stage lasts at least one count.
        b.mixRemain[l] = b.mixCount[l] = std::max<int>(patch.MixTime[0].get(), 1);
        b.mixRepeats[l] = patch.MixEnvLoop ? patch.MixRepeats : 0;
    }
    writeMixGains_(v);
}

void BrenikTG::writeMixGains_(int v) noexcept {
    VOICE_PARAM& b = blockOf(v);
    const int l = v & 3;
    const int count = b.oscCount[l];
    if (count <= 1) {
        b.mixGain[l] = 1.0f;
        return;
    }
    // Joystick axes as 0..254 with the centre at 127 (the slots hold 0..127, centre 64;
    // the Y slot holds the axis inverted).
    const int jx = clampi(2 * modSlots_[1].load(std::memory_order_relaxed) - 1, 0, 254);
    // Inverts the Y slot: 64 gives 127 (centre), 0 gives 254 and 127 gives 1.
    const int jy = clampi(2 * (128 - modSlots_[2].load(std::memory_order_relaxed)) - 1, 0, 254);
    // 127 * 512 - 65536 would be -512, so the resting position is treated separately to contribute
    // exactly 0. The stick covers about twice the mix range: slot 96 already adds 32256, almost
    // the whole way from centre to edge.
    int x = (jx == 127 ? 128 : jx) * 512 - 65536 + (b.mixX[l] >> 16) +
            2 * (b.mixXAmt[0][l] * *b.srcMixX[0][l] + b.mixXAmt[1][l] * *b.srcMixX[1][l]);
    int y = (jy == 127 ? 0 : jy * 512 - 65536) + (b.mixY[l] >> 16) +
            2 * (b.mixYAmt[0][l] * *b.srcMixY[0][l] + b.mixYAmt[1][l] * *b.srcMixY[1][l]);
    x = clampi(x, -32768, 32767), y = clampi(y, -32768, 32767);
    float gains[4] = {1, 0, 0, 0};
    if (count == 4) {
        int g[4];
        VectorGains(x, y, g);
        for (int k = 0; k < 4; ++k) gains[k] = float(g[k]) / 65535.0f;
    } else {
        // With two or three oscillators only x counts, and slots 0 and 2 share the sum of 1: x = 0
        // gives 0.5 each. The other gains stay 0.
        gains[2] = float(x + 32768) / 65536.0f;
        gains[0] = 1.0f - gains[2];
    }
    b.mixGain[l] = gains[0];
    for (int s = 1; s < 4; ++s) {
        const int sib = b.sibling[s][l];
        // Missing siblings (negative) and numbers beyond the current voice count are skipped, so
        // the write stays within the voices in use.
        if (sib >= 0 && sib < currentVoices_) blockOf(sib).mixGain[sib & 3] = gains[s];
    }
}

// --- wave sequences ---

void BrenikTG::InitWaveSequence(const INDIV_BRENIK& osc, int v) noexcept {
    VOICE_PARAM& b = blockOf(v);
    const int l = v & 3;
    const tagmvblockbrenik& seq = osc.WaveSeq;
    const BRENIK_WAVESEQ& h = seq.Header;
    b.wsStep[l] = b.wsOrdinal[l] = 0;
    b.wsLayerStep[0][l] = b.wsLayerStep[1][l] = 0;
    const int first = h.FirstLink.get();
    // Without a valid first step no sequence runs. Key 127 at slope 50, untransposed and untuned,
    // gives a search key of 127, above SetWaveform's limit of 96, so both layers rest on the
    // silent loop.
    if (first == 0 || !stepAt(seq, first)) {
        b.wsActive[l] = 0, b.mixP[l] = b.mixT[l] = 1.0f, b.mixS[l] = 0.0f, b.wsXfLen[l] = 0.0f;
        SetWaveform(v, 0, 32, 127, 0, 0);
        SetWaveform(v, 0, 32, 127, 0, 1);
        return;
    }
    // Phase 0 on both paths: a dynamic start never ends, and a lane must not keep the
    // ended phase of the sequence it played before.
    b.wsActive[l] = 1, b.wsPhase[l] = 0;
    b.wsLoopStart[l] = h.LoopStart, b.wsLoopEnd[l] = h.LoopEnd;
    // 0x85, for instance, means five repeats, played back and forth. NextWSStep treats 127 repeats
    // as endless.
    b.wsRepeats[l] = h.LoopDirRepeats & 0x7F, b.wsBackForth[l] = h.LoopDirRepeats >> 7;
    b.wsRepeatsLeft[l] = b.wsRepeats[l];
    b.wsModSrc[l] = h.ModSrc & 0x7F, b.wsModAmt[l] = h.ModAmt;
    b.wsStartAmt[l] = h.ModulatedLength.get(), b.wsStartTime[l] = h.StartTime.get(), b.wsTotalTime[l] = h.TotalTime.get();
    b.wsRatio[l] = std::clamp<int>(h.StepRatio, 1, 8);
    b.srcWave[l] = getModSrc(v, b.wsModSrc[l]);
    b.wsDir[l] = 0, b.wsLayer[l] = 0;
    const float ratio = float(b.wsRatio[l]);

    // Sources above 3 are note and controller values that keep steering the position in the
    // sequence. Sources 0..3 are used once, below, to choose the start step.
    if (b.wsModSrc[l] > 3) {
        b.wsStep[l] = first, b.wsOrdinal[l] = 0;
        const BRENIK_WAVESTEP& s = seq.Steps[first];
        b.wsXfLen[l] = float(s.WaveXFade.get()) * ratio / 2.0f;
        b.wsRemain[l] = float(s.WaveDuration.get()) * ratio / 2.0f - b.wsXfLen[l] / 2.0f;
        // No position is below -1, so the first CalcDynamicStart does not mistake the start for a
        // backward jump.
        b.wsDynLast[l] = -1;
        CalcDynamicStart(v);
        for (int k = 0; k < 2; ++k)
            if (b.wsLayerStep[k][l] != 0) StartWSStep(v, k);
        // The layers have just been started; flags left set by CalcDynamicStart would make the
        // next UpdateWaveSequence start them a second time.
        b.wsRestart[0][l] = b.wsRestart[1][l] = 0;
        b.mixP[l] = b.mixT[l] = b.wsXfProg[l];
        return;
    }
    // Start step moved along the chain by the modulation source.
    int link = h.StartLink.get();
    if (!stepAt(seq, link)) link = first;
    int ordinal = std::min<int>(h.StartStep, kMaxSteps - 1);
    const int value = *b.srcWave[l];
    if (value > 0) {
        const bool back = b.wsModAmt[l] < 0;
        std::bitset<NUM_BRENIK_WAVESEQ_STEPS_BRENIK> seen;
        for (int k = 0; k < kMaxSteps; ++k) {
            const BRENIK_WAVESTEP& s = seq.Steps[link];
            seen.set(size_t(link));
            // Walks until a step's WaveModIndex reaches the source value. With indexes 40, 70 and
            // 100 and a value of 80, it stops at the third step. A bad link or a step already
            // visited leaves the walk on the last good one.
            if (s.WaveModIndex >= std::abs(value)) break;
            const int next = back ? s.PrevLink.get() : s.NextLink.get();
            if (!stepAt(seq, next) || seen[size_t(next)]) break;
            link = next, ordinal += back ? -1 : 1;
        }
    }
    b.wsStep[l] = link, b.wsOrdinal[l] = std::max(ordinal, 0);
    const BRENIK_WAVESTEP& s = seq.Steps[link];
    b.wsXfLen[l] = float(s.WaveXFade.get()) * ratio / 2.0f;
    // Duration 500 marks a step held without end, so its count is irrelevant. Otherwise, duration
    // 100 with cross-fade 20 and ratio 2 gives 100 - 20 / 4 = 95 updates.
    b.wsRemain[l] = s.WaveDuration.get() == 500 ? 1.0f : float(s.WaveDuration.get()) * ratio / 2.0f - b.wsXfLen[l] / 4.0f;
    b.wsPhase[l] = 0, b.mixP[l] = b.mixT[l] = 1.0f, b.mixS[l] = 0.0f, b.wsXfProg[l] = 1.0f;
    // Both layers begin on the same step, while the mix of 1.0 gives layer 0 all the weight. The
    // first change of step then goes to layer 1.
    b.wsLayerStep[0][l] = b.wsLayerStep[1][l] = link;
    StartWSStep(v, 0);
    StartWSStep(v, 1);
}

// Moves wsStep and wsOrdinal together to the next step and returns its link, or 0 when the
// sequence is over. LoopLink marks the loop: -2 is its start, while zero or more is its end and
// names the link to jump to.
int BrenikTG::NextWSStep(int v) noexcept {
    VOICE_PARAM& b = blockOf(v);
    const int l = v & 3;
    const tagmvblockbrenik& seq = b.oscRec[l]->WaveSeq;
    const BRENIK_WAVESTEP* s = stepAt(seq, b.wsStep[l]);
    auto end = [&] { return b.wsStep[l] = 0, b.wsOrdinal[l] = 0, 0; };
    if (!s) return end();
    const int mark = int16_t(s->LoopLink.get());
    // Reports the end of the chain as -1 without changing any state, so the caller can still
    // continue from the loop start. The backward move ends the sequence itself.
    auto forward = [&]() -> int {
        const int next = s->NextLink.get();
        if (!stepAt(seq, next) || b.wsOrdinal[l] + 1 >= kMaxSteps) return -1;
        b.wsOrdinal[l] += 1;
        return b.wsStep[l] = next;
    };
    auto backward = [&]() -> int {
        const int prev = s->PrevLink.get();
        if (!stepAt(seq, prev) || b.wsOrdinal[l] <= 0) return end();
        b.wsOrdinal[l] -= 1;
        return b.wsStep[l] = prev;
    };
    if (b.wsDir[l]) {
        if (mark == -2) {
            // Turns at the loop start and moves on forward.
            b.wsDir[l] = 0;
            const int r = forward();
            return r < 0 ? end() : r;
        }
        return backward();
    }
    if (mark >= 0) {
        const bool again = b.wsRepeats[l] >= 127 || b.wsRepeatsLeft[l] > 0;
        if (again) {
            // Repeats count returns, not passes: a loop over steps 2..4 with 2 repeats plays three
            // times before going on to step 5. In back-and-forth mode each turn at the loop end
            // uses one repeat.
            if (b.wsRepeats[l] < 127) --b.wsRepeatsLeft[l];
            // A loop of a single step takes the jump below even in back-and-forth mode, since a
            // backward move would leave the loop.
            if (b.wsBackForth[l] && b.wsLoopStart[l] != b.wsLoopEnd[l]) {
                b.wsDir[l] = 1;
                return backward();
            }
            if (!stepAt(seq, mark)) return end();
            b.wsOrdinal[l] = std::min(b.wsLoopStart[l], kMaxSteps - 1);
            return b.wsStep[l] = mark;
        }
        const int r = forward();
        return r < 0 ? end() : r;
    }
    const int r = forward();
    if (r >= 0) return r;
    // End of the chain: go on from the loop start.
    const int loop = stepAtOrdinal(seq, b.wsLoopStart[l]);
    if (!loop) return end();
    b.wsOrdinal[l] = b.wsLoopStart[l];
    return b.wsStep[l] = loop;
}

// Loads the layer's current step in full: level, sample, pitch and gain. The old sound of that
// layer is cut, so callers use it on the layer that is about to fade in or is being restarted.
void BrenikTG::StartWSStep(int v, int layer) noexcept {
    VOICE_PARAM& b = blockOf(v);
    const int l = v & 3;
    Layer& ly = b.layer[layer];
    const int index = b.wsLayerStep[layer][l];
    const BRENIK_WAVESTEP* s = stepAt(b.oscRec[l]->WaveSeq, index);
    if (!s) {
        ly.on[l] = 0;
        b.gainT[layer][l] = 0.0f;
        // A layer without a step is taken down in sixteen equal steps instead of being cut.
        b.gainS[layer][l] = -b.gainP[layer][l] / 16.0f;
        return;
    }
    const int bankField = s->WaveBankNum.get() >> 10 & 0xF;
    ly.level[l] = LevelCurve(s->WaveLevel);
    SetWaveform(v, bankField, velmar::brenik::StepWaveNum(*s), b.note[l], s->WaveFeldaneStartOffset, layer);
    // Added after SetWaveform, which resets basePitch and writes the sample's own pitch. One
    // semitone is 128 units.
    ly.basePitch[l] += float(velmar::brenik::StepWaveSemi(*s) * 128 + s->WaveFine);
    setLayerGains_(b, l);
    // The new layer takes its gain at once, as the fade-in comes from the mix. The other layer
    // keeps the gradual step that setLayerGains_ gave it.
    b.gainP[layer][l] = b.gainT[layer][l];
    b.gainS[layer][l] = 0.0f;
}

void BrenikTG::setLayerGains_(VOICE_PARAM& b, int l) noexcept {
    const int mod = (b.ampAmt[0][l] * *b.srcAmp[0][l] + b.ampAmt[1][l] * *b.srcAmp[1][l]) * 2;
    // The modulation refills the headroom: with one source at amount 64, headroom is 63 * 256; a
    // source value of 127 adds 16256, giving index 126 and a gain of about 0.97.
    const float base = SquaredGain((b.headroom[l] + mod) >> 8) * b.voiceLevel[l] * b.mixGain[l];
    for (int k = 0; k < 2; ++k) {
        const Layer& ly = b.layer[k];
        const float target = ly.on[l] ? base * ly.level[l] * float(ly.sampleGain[l]) : 0.0f;
        b.gainT[k][l] = target;
        // The factor is 1 / 409.6, so about 410 steps carry the gain to its target.
        b.gainS[k][l] = (target - b.gainP[k][l]) * 0.0024414063f;
    }
}

void BrenikTG::SetWaveform(int v, int bank, int wave, int key, int start, int layer) noexcept {
    VOICE_PARAM& b = blockOf(v);
    const int l = v & 3;
    Layer& ly = b.layer[layer];
    // The layer is parked on the silent loop before anything can return early, so each exit below
    // leaves valid positions and no trace of the previous sample.
    ly.block[l] = -1, ly.pos[l] = ly.loopStart[l] = ly.end[l] = int32_t(kSilentLoop), ly.loops[l] = 1, ly.on[l] = 0;
    ly.frac[l] = 0.0f, ly.sampleGain[l] = 1, ly.basePitch[l] = 0.0f;
    if (layer == 0) InitializeVoiceOsc1FeldaneEQs(&b, l);
    else InitializeVoiceOsc2FeldaneEQs(&b, l);
    // An unavailable bank forces wave 0, which falls into the next test and silences the voice.
    if (!getBankAvailability(bank == 7 ? 3 : 4)) bank = wave = 0;
    // These numbers stop the whole voice, not just this layer, whichever layer asked.
    if (wave <= 31) {
        silenceVoice_(b, l);
        return;
    }
    // Without a bank the multisample list is empty: the layer stays on the silent loop.
    const int micro = microTuning_(b.part[l], key, true);
    // Distance from key 60 in 1/128 semitones after key follow. Key 72 at slope 50 gives 3072 *
    // 32768 >> 16 = 1536, which is twelve semitones and a search key of 72.
    const int playing = int((int64_t(key + globalTranspose_ + b.transpose[l]) * 256 + micro * 2 - 15360) * b.slope[l] >> 16);
    const int search = 60 + (playing >> 7);
    if (search > 96) return;
    const ZoneChoice choice = FindZone(wave, search);
    if (!choice.zone) return;
    const Clarent::feldane::SampleRecord& sample = *choice.sample;
    ly.block[l] = choice.zone->SampleIndex();
    ly.pos[l] = int32_t(sample.StartOffset(start & 7));
    ly.loopStart[l] = int32_t(sample.PlayLoopStart());
    ly.end[l] = int32_t(sample.PlayEnd());
    ly.loops[l] = sample.Loops();
    ly.sampleGain[l] = sample.Gain() ? 4 : 1;
    ly.on[l] = 1;
    // 1536 units make an octave. The term corrects for the output rate: at 96000 a sample with no
    // tuning gets -1536, one octave down. A fine tune of 100 adds 128, one semitone.
    double pitch = std::round(1536.0 * std::log2(std::pow(2.0, sample.Tuning() / 12.0) * 48000.0 / sampleRate_) + choice.zone->FineTune() * 1.28);
    // Fixed-pitch zones ignore the key. Otherwise key 72 on a zone with root key 72 gives 1536 -
    // 1536 = 0, the recorded pitch.
    if (!choice.zone->FixedPitch()) pitch += double(playing) + double(60 - choice.zone->RootKey()) * 128.0;
    ly.basePitch[l] = float(pitch);
}

// Turns the controller value into a time within the sequence and finds the step that covers it by
// adding up durations and cross-fades. It only sets positions and restart flags; StartWSStep is
// left to the caller.
void BrenikTG::CalcDynamicStart(int v) noexcept {
    VOICE_PARAM& b = blockOf(v);
    const int l = v & 3;
    const tagmvblockbrenik& seq = b.oscRec[l]->WaveSeq;
    const int src = b.wsModSrc[l];
    const int value = src >= 4 && src <= 12 ? b.modSrc[src][l] : 0;
    const int total = std::max(b.wsTotalTime[l], 1);
    // A start time of 100 counts as 101; value 64 with amount 200 adds 12800 >> 7 = 100, giving
    // 201. The limit of total - 1 keeps the position inside the stated total time.
    const int d = clampi((b.wsStartTime[l] ? b.wsStartTime[l] + 1 : 0) + (value * b.wsStartAmt[l] >> 7), 0, total - 1);
    // Moving back in time restarts the sound even if the same step is found again; moving forward
    // restarts it only when the step changes.
    if (d < b.wsDynLast[l]) b.wsRestart[0][l] = b.wsRestart[1][l] = 1;
    b.wsDynLast[l] = d, b.wsDynPos[l] = d;
    std::bitset<NUM_BRENIK_WAVESEQ_STEPS_BRENIK> seen;
    int link = seq.Header.FirstLink.get(), ordinal = 0, layer = 0, accumulated = 0;
    for (int k = 0; k < kMaxSteps && stepAt(seq, link) && !seen[size_t(link)]; ++k) {
        seen.set(size_t(link));
        const BRENIK_WAVESTEP& s = seq.Steps[link];
        const int duration = s.WaveDuration.get() < 2 ? 0 : s.WaveDuration.get();
        accumulated += duration + s.WaveXFade.get();
        if (accumulated > d) {
            const int previous = b.wsLayerStep[layer][l];
            b.wsLayerStep[layer][l] = link;
            b.wsLayerStep[layer ^ 1][l] = 0;
            // Layers alternate along the chain, so a given step lands on the same layer each time.
            // That is why comparing with this layer's previous step is enough to detect a change.
            if (previous != link) b.wsRestart[layer][l] = 1;
            b.wsLayer[l] = layer, b.wsStep[l] = link, b.wsOrdinal[l] = ordinal;
            b.wsRemain[l] = float(accumulated - d);
            b.wsXfProg[l] = duration > 0 ? std::clamp(1.0f - float(accumulated - d) / float(duration), 0.0f, 1.0f) : 1.0f;
            return;
        }
        link = s.NextLink.get(), ++ordinal, layer ^= 1;
    }
}

// One tick of all running sequences. Phase 0 counts down the current step, 1 cross-fades to the
// new one, 2 moves on without a countdown, and -1 has ended. Falling through from 0 to 1 lets a
// step end, its successor start and the fade begin in one tick.
void BrenikTG::UpdateWaveSequence() noexcept {
    ++wsTicks_;
    for (int blk = 0; blk < blockCount_; ++blk) {
        VOICE_PARAM& b = *blocks_[size_t(blk)];
        if (!b.laneMask) continue;
        for (int l = 0; l < 4; ++l) {
            if (!(b.laneMask >> l & 1) || !b.sounding[l] || !b.wsActive[l]) continue;
            const int v = blk * 4 + l;
            const tagmvblockbrenik& seq = b.oscRec[l]->WaveSeq;
            const float ratio = float(b.wsRatio[l]);
            const float perSample = clockIncrement_;
            if (b.wsModSrc[l] > 3) {
                // Serves the restarts flagged on the previous tick before a new position is
                // computed, so a step change takes effect one update after it is detected.
                for (int k = 0; k < 2; ++k)
                    if (b.wsRestart[k][l] && b.wsLayerStep[k][l]) StartWSStep(v, k), b.wsRestart[k][l] = 0;
                CalcDynamicStart(v);
                b.mixT[l] = b.wsXfProg[l];
                b.mixS[l] = perSample * (b.mixT[l] - b.mixP[l]);
                continue;
            }
            switch (b.wsPhase[l]) {
            case 0: {
                const BRENIK_WAVESTEP* s = stepAt(seq, b.wsStep[l]);
                // Durations 0 and 500 hold the step without counting, so the sequence stays here.
                if (!s || s->WaveDuration.get() == 0 || s->WaveDuration.get() == 500) break;
                if ((b.wsRemain[l] -= 1.0f) > 0.0f) break;
                [[fallthrough]];
            }
            case 2: {
                // The step that ends fades out over its own cross-fade time.
                const BRENIK_WAVESTEP* ending = stepAt(seq, b.wsStep[l]);
                // Must be read before NextWSStep, which moves wsStep to the new step.
                const float fade = ending ? float(ending->WaveXFade.get()) * ratio / 2.0f : 0.0f;
                const int next = NextWSStep(v);
                if (next == 0) {
                    b.wsPhase[l] = -1;
                    // The end of the sequence fades both layers out in sixteen steps; the voice
                    // itself stays marked as sounding.
                    for (int k = 0; k < 2; ++k) b.gainT[k][l] = 0.0f, b.gainS[k][l] = -b.gainP[k][l] / 16.0f;
                    break;
                }
                const int layer = b.wsLayer[l] ^ 1;
                b.wsLayer[l] = layer;
                b.wsLayerStep[layer][l] = next;
                StartWSStep(v, layer);
                b.wsXfLen[l] = fade;
                b.wsXfProg[l] = 1.0f;
                b.wsPhase[l] = 1;
                [[fallthrough]];
            }
            case 1: {
                const float len = b.wsXfLen[l];
                // A length of 4 gives 0.75, 0.5, 0.25 and 0 on successive ticks. A length of 0
                // finishes the fade in this same tick.
                b.wsXfProg[l] = len > 0.0f ? std::clamp(b.wsXfProg[l] - 1.0f / len, 0.0f, 1.0f) : 0.0f;
                // mix = weight of layer 0; the layer that holds the present step fades in.
                const float target = b.wsLayer[l] == 1 ? b.wsXfProg[l] : 1.0f - b.wsXfProg[l];
                b.mixT[l] = target;
                // With a fade, the mix glides towards its target. Without one, it jumps, because
                // there would be no later tick of this phase to complete the move.
                if (len > 0.0f) b.mixS[l] = perSample * 2.0f * (target - b.mixP[l]);
                else b.mixP[l] = target, b.mixS[l] = 0.0f;
                if (b.wsXfProg[l] <= 0.0f) {
                    const BRENIK_WAVESTEP* s = stepAt(seq, b.wsStep[l]);
                    if (!s) {
                        b.wsPhase[l] = -1;
                        break;
                    }
                    const float nextXf = float(s->WaveXFade.get()) * ratio / 2.0f;
                    // Half the fade just finished and a quarter of the step's own are taken off
                    // its time: duration 100, ratio 2 and both fades 20 leave 100 - (10 + 5) = 85
                    // ticks.
                    b.wsRemain[l] = float(s->WaveDuration.get()) * ratio / 2.0f - (len / 2.0f + nextXf / 4.0f);
                    // A step shorter than its fades has no time left and goes to phase 2, so the
                    // next tick moves on at once. Held steps (0 and 500) are exempt, as their
                    // count means nothing.
                    b.wsPhase[l] = b.wsRemain[l] <= 0.0f && s->WaveDuration.get() != 500 && s->WaveDuration.get() != 0 ? 2 : 0;
                }
                break;
            }
            default:
                break;
            }
        }
    }
}
