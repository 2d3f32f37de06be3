// The two oscillators: control voltage to pitch, the wave kernels reading the band-limited
// tables, and the VCO mixer that feeds the filters.
#include "CVq40Dsp.h"

#include <algorithm>
#include <cmath>

namespace {

// Linear read of a 2049-entry wave row at a phase in 0..1.
inline float readWave(const float* row, float phase) noexcept {
    const float x = phase * 2048.0f;
    // The index stops at 2047 so that i + 1 stays within the row: phase 1.0 gives i = 2047 with a
    // fraction of 1 and returns the last entry. Phase 0.25 reads entry 512.
    const int i = std::clamp(int(x), 0, 2047);
    return row[i] + (x - float(i)) * (row[i + 1] - row[i]);
}

inline float wrap(float phase) noexcept {
    // One subtraction is enough only for phases below 2, which callers ensure by adding less than
    // 1 to a wrapped phase.
    return phase >= 1.0f ? phase - 1.0f : phase;
}

inline float advance(float& phase, float increment) noexcept {
    phase = wrap(phase + increment);
    // A phase still outside 0..1, after a negative or oversized increment, restarts at 0, so the
    // table reads start from a valid phase.
    if (phase < 0.0f || phase >= 1.0f)
        phase = 0.0f;
    return phase;
}

} // namespace

float CVq40Dsp::CvToSemitones(float cv) const noexcept {
    float v = 120.0f * cv;
    // Negative voltages and NaN become 0 before the table index is formed. The upper limit
    // corresponds to a control voltage of about 12.79.
    v = v >= 0.0f ? std::min(v, 1535.0f) : 0.0f;
    const int i = int(v);
    // The product is the ratio of the voltage to the base of its table entry: a ratio of 1 gives
    // index 0 and a ratio of 2 gives 1200. The base note and the fine part are then added.
    const int j = std::clamp(int(fInvBaseVoltageTBL[i] * v * 1200.0f - 1200.0f), 0, 1200);
    return fBaseNoteTBL[i] + fSemiNoteTBL[j];
}

// Row and increment for a pitch in semitones.
static inline void pitchToIncrement(float p, const float* noteInc, const float* fine, int& row,
                                    float& inc) noexcept {
    // NaN and negative pitches become 0. Pitch 60.5 gives row 60 and fine entry 64, so the pitch
    // moves in steps of 1/128 semitone. The same row later selects the wave table, which ties its
    // bandwidth to the pitch.
    p = p >= 0.0f ? std::min(p, 127.0f) : 0.0f;
    row = std::min(int(p), 127);
    inc = noteInc[row] * fine[std::min(int(128.0f * (p - float(row))), 127)];
}

void CVq40Dsp::UpdatePitch1(const VOICE_PARAM& b) noexcept {
    const float p = b.vco1Pitch[0] + m_vco1Scale + m_pitchOffset + m_octaveOffset + b.unisonDetune[0] +
                    b.pitchClassOffset[0];
    // The row and increment are single members, not kept per block. The wave reads that follow use
    // the pair written last.
    pitchToIncrement(p, m_noteInc, m_fineTbl, m_row1, m_inc1);
}

void CVq40Dsp::UpdatePitch2(const VOICE_PARAM& b) noexcept {
    // Subtracting 36 removes the offset of the smoothed knob, so a settled value of 36 means no
    // detuning against oscillator 1.
    const float p = b.vco2Pitch[0] + (m_smooth[kSmVco2Tune] - 36.0f) + m_vco2Scale + m_pitchOffset +
                    m_octaveOffset + b.unisonDetune[0] + b.pitchClassOffset[0];
    pitchToIncrement(p, m_noteInc, m_fineTbl, m_row2, m_inc2);
}

// Pitch part of the coefficient update: control voltages to the two oscillators' pitch.
void CVq40Dsp::CalcCoef() noexcept {
    // The glide advances on every fourth call and only while a key is down, so after the last
    // release the pitch stays where it was. Each step covers the fraction m_portamento of the
    // remaining distance.
    if (++m_calcCoefCounter >= 4) {
        m_calcCoefCounter = 0;
        if (m_keyLed)
            for (int k = 0; k < m_numBlocks; ++k) {
                VOICE_PARAM& b = *m_block[k];
                if (!BlockRunning(b))
                    continue;
                for (int l = 0; l < 4; ++l)
                    b.kbdCv[l] += m_portamento * (b.kbdCvTarget[l] - b.kbdCv[l]);
            }
    }
    // From here on the work is done only when m_counter16 is 0. The oscillators refresh their
    // increments on that same count, so this function has to run before them.
    if (m_counter16 != 0)
        return;

    const float tune = m_smooth[kSmMasterTune] - 3.0f;
    // The modulation generator depths are clamped at 0 and cannot invert, while the envelope
    // depths keep their sign, so their knobs work in both directions.
    const float depthMg = std::clamp(m_smooth[kSmPitchMg] - 207.0f, 0.0f, 207.0f);
    const float depthEg = m_smooth[kSmPitchEg1] - 207.0f;
    const float hpfMg = std::clamp(m_smooth[kSmHpfMg] - 279.27274f, 0.0f, 279.27274f);
    const float hpfEg = m_smooth[kSmHpfEg2] - 279.27274f;
    const float lpfMg = std::clamp(m_smooth[kSmLpfMg] - 279.27274f, 0.0f, 279.27274f);
    const float lpfEg = m_smooth[kSmLpfEg2] - 279.27274f;
    for (int k = 0; k < m_numBlocks; ++k) {
        VOICE_PARAM& b = *m_block[k];
        if (!BlockRunning(b))
            continue;
        // The voice's own keyboard CV is read before portamento's output is formed.
        const float* cvSource = b.patch[kVcoCvIn];
        // outKbdCv already contains the pitch and octave offsets, and UpdatePitch1 and
        // UpdatePitch2 add them again. Reading the raw kbdCv here keeps the default connection
        // from counting them twice.
        const float cv = cvSource == b.outKbdCv ? b.kbdCv[0] : PatchValue(b, kVcoCvIn, 0, 0.0f);
        const float c1 = CvToSemitones(cv);
        float m = c1 + m_pitchOffset + m_octaveOffset;
        m = m >= 0.0f ? std::min(m, 127.0f) : 0.0f;
        const int whole = std::min(int(m), 127);
        b.outKbdCv[0] = m_fineTbl[std::min(int(128.0f * (m - float(whole))), 127)] * fKbdCvTBL[whole];
        // Oscillator 2 follows the first one's control voltage until it gets a cable of its own.
        const float c2 = b.patch[kVco2CvIn] ? CvToSemitones(PatchValue(b, kVco2CvIn, 0, 0.0f)) : c1;
        const float total = PatchValue(b, kTotalIn, 0, 0.0f);
        const float mod = depthMg * total + depthEg * PatchValue(b, kVcoFreqIn, 0, 0.0f);
        b.vco1Pitch[0] = c1 + tune + mod;
        b.vco2Pitch[0] = c2 + tune + mod;

        // Filter coefficients from the cutoff knobs and their modulation inputs.
        auto coefficients = [&](float x, const float* poleTable, float& poleOut, float& fbOut, float& ceil,
                                float peak, float& peakOut) {
            // Inside the range, x = 64.25 blends entries 64 and 65 with a weight of 0.25, so the
            // tables need an entry 128. Outside it the pole and feedback coefficient keep their
            // last values and only the ceiling is taken from the table's end.
            if (x > 1e-5f && x < 128.0f) {
                const int i = std::min(int(x), 127);
                const float f = x - float(i);
                poleOut = poleTable[i] + f * (poleTable[i + 1] - poleTable[i]);
                fbOut = m_fbCoefTbl[i] + f * (m_fbCoefTbl[i + 1] - m_fbCoefTbl[i]);
                ceil = m_peakCeilTbl[i] + f * (m_peakCeilTbl[i + 1] - m_peakCeilTbl[i]);
            } else {
                ceil = x <= 1e-5f ? m_peakCeilTbl[0] : m_peakCeilTbl[128];
            }
            // The resonance is held below a ceiling that depends on the cutoff, and never goes
            // under 1e-5.
            peakOut = peak > 1e-5f ? std::min(ceil, peak) : 1e-5f;
        };
        // The filters use the clipped modulation sum, while the pitch above used it unclipped.
        const float t = std::clamp(total, -1.0f, 1.0f);
        const float xh = m_smooth[kSmHpfCutoff] - 128.0f + t * hpfMg +
                         hpfEg * std::clamp(PatchValue(b, kHpfCutoffIn, 0, 0.0f), -1.0f, 1.0f);
        coefficients(xh, m_hpfCoefTbl, b.hpfPole[0], b.hpfFbCoef[0], b.hpfCeil[0], m_smooth[kSmHpfPeak],
                     b.hpfPeak[0]);
        const float xl = m_smooth[kSmLpfCutoff] - 128.0f + t * lpfMg +
                         lpfEg * std::clamp(PatchValue(b, kLpfCutoffIn, 0, 0.0f), -1.0f, 1.0f);
        coefficients(xl, m_lpfPoleTbl, b.lpfPole[0], b.lpfFbCoef[0], b.lpfCeil[0], m_smooth[kSmLpfPeak],
                     b.lpfPeak[0]);
    }
}

// ---- VCO 1 -------------------------------------------------------------------------

float CVq40Dsp::Vco1RingPulse(float phase) const noexcept {
    // Two saws read at shifted phases are subtracted to give a pulse. A width of w = 0.5 shifts
    // the second by 0.75 of a cycle, and the offset table entry 512 is added. Both signs of the
    // knob give the same pulse, because the absolute value is taken.
    const float w = std::clamp(std::fabs(m_smooth[kSmPulseWidth] - 1.0f), 1e-5f, 1.0f);
    const float* saw = fSawTBL[m_row1];
    float second = phase + 0.5f + 0.5f * w;
    second -= std::floor(second);
    return readWave(saw, phase) - readWave(saw, second) +
           fPwOffsetTBL[m_row1][std::min(int(1024.0f * w), 1024)];
}

// The phase advances on each sample for each running block, but the pitch is refreshed only when
// m_counter16 is 0. The body sees the phase already advanced, and the row chosen at the last
// refresh.
#define VQ40_VCO1_LOOP(body)                                                                                 \
    for (int k = 0; k < count; ++k) {                                                                        \
        VOICE_PARAM& b = blocks[k];                                                                          \
        if (!BlockRunning(b))                                                                                \
            continue;                                                                                        \
        if (m_counter16 == 0)                                                                                \
            UpdatePitch1(b);                                                                                 \
        const float phase = advance(b.vco1Phase[0], m_inc1);                                                 \
        body                                                                                                 \
    }

void CVq40Dsp::VCO1_TRI_NO_RING(tagVq40DspRam*, VOICE_PARAM* blocks, int count) noexcept {
    VQ40_VCO1_LOOP(b.vco1Out[0] = readWave(fTriTBL[m_row1], phase);)
}

void CVq40Dsp::VCO1_SAW_NO_RING(tagVq40DspRam*, VOICE_PARAM* blocks, int count) noexcept {
    VQ40_VCO1_LOOP(b.vco1Out[0] = 0.1f * readWave(fSawTBL[m_row1], phase);)
}

void CVq40Dsp::VCO1_NOISE_NO_RING(tagVq40DspRam*, VOICE_PARAM* blocks, int count) noexcept {
    // The phase keeps running although the noise output ignores it, so a return to a pitched wave
    // carries on from a moving phase.
    VQ40_VCO1_LOOP((void)phase; b.vco1Out[0] = b.outNoise[0];)
}

void CVq40Dsp::VCO1_TRI_RING(tagVq40DspRam*, VOICE_PARAM* blocks, int count) noexcept {
    VQ40_VCO1_LOOP(b.vco1Out[0] = readWave(fTriTBL[m_row1], phase);
                   b.vco1RingPulse[0] = Vco1RingPulse(phase);)
}

void CVq40Dsp::VCO1_SAW_RING(tagVq40DspRam*, VOICE_PARAM* blocks, int count) noexcept {
    VQ40_VCO1_LOOP(b.vco1Out[0] = 0.1f * readWave(fSawTBL[m_row1], phase);
                   b.vco1RingPulse[0] = Vco1RingPulse(phase);)
}

void CVq40Dsp::VCO1_NOISE_RING(tagVq40DspRam*, VOICE_PARAM* blocks, int count) noexcept {
    VQ40_VCO1_LOOP(b.vco1Out[0] = b.outNoise[0]; b.vco1RingPulse[0] = Vco1RingPulse(phase);)
}

void CVq40Dsp::VCO1_PW(tagVq40DspRam*, VOICE_PARAM* blocks, int count) noexcept {
    // The audible pulse uses the signed width, the ring pulse its absolute value, so at negative
    // widths the two differ. At 0 the shift is half a cycle, a square wave. At either end the two
    // saws coincide and the audible output falls silent.
    const float w = std::clamp(m_smooth[kSmPulseWidth] - 1.0f, -1.0f, 1.0f);
    const float aw = std::fabs(w);
    VQ40_VCO1_LOOP(const float* saw = fSawTBL[m_row1]; const float s = readWave(saw, phase);
                   float second = phase + 0.5f + 0.5f * w; second -= std::floor(second);
                   b.vco1Out[0] = (s - readWave(saw, second)) / 12.0f; float ring = phase + 0.5f + 0.5f * aw;
                   ring -= std::floor(ring);
                   b.vco1RingPulse[0] =
                       s - readWave(saw, ring) + fPwOffsetTBL[m_row1][std::min(int(1024.0f * aw), 1024)];)
}

#undef VQ40_VCO1_LOOP

// ---- VCO 2 -------------------------------------------------------------------------

#define VQ40_VCO2_LOOP(always, body)                                                                         \
    for (int k = 0; k < count; ++k) {                                                                        \
        VOICE_PARAM& b = blocks[k];                                                                          \
        if (!BlockRunning(b))                                                                                \
            continue;                                                                                        \
        if (always || m_counter16 == 0)                                                                      \
            UpdatePitch2(b);                                                                                 \
        const float phase = advance(b.vco2Phase[0], m_inc2);                                                 \
        const float* saw = fSawTBL[m_row2];                                                                  \
        body                                                                                                 \
    }

void CVq40Dsp::VCO2_SAW(tagVq40DspRam*, VOICE_PARAM* blocks, int count) noexcept {
    // This wave refreshes its pitch on every sample. The other three wait for m_counter16 to be 0.
    VQ40_VCO2_LOOP(true, b.vco2Out[0] = 0.1f * readWave(saw, phase);)
}

void CVq40Dsp::VCO2_PW50(tagVq40DspRam*, VOICE_PARAM* blocks, int count) noexcept {
    // The phase is below 1, so adding 0.5 stays below 2 and a single wrap is enough.
    VQ40_VCO2_LOOP(false, b.vco2Out[0] = (readWave(saw, phase) - readWave(saw, wrap(phase + 0.5f))) / 12.0f;)
}

void CVq40Dsp::VCO2_PW05(tagVq40DspRam*, VOICE_PARAM* blocks, int count) noexcept {
    // A shift of 0.95 gives a narrow pulse, 5% of the cycle.
    VQ40_VCO2_LOOP(false, b.vco2Out[0] = (readWave(saw, phase) - readWave(saw, wrap(phase + 0.95f))) / 12.0f;)
}

void CVq40Dsp::VCO2_RING(tagVq40DspRam*, VOICE_PARAM* blocks, int count) noexcept {
    // This behaves as an exclusive or of the two pulses: with a and p both 0 or both 1 the result
    // is 0, and with just one at 1 it is 1/6. It reads vco1RingPulse, so a VCO1 variant that
    // writes it must run earlier in the same sample.
    VQ40_VCO2_LOOP(
        false, const float a = std::clamp(0.5f * b.vco1RingPulse[0], 0.0f, 1.0f);
        const float p = std::clamp(
            0.5f * (readWave(saw, phase) - readWave(saw, wrap(phase + 0.5f)) + fPwOffsetTBL[m_row2][0]), 0.0f,
            1.0f);
        const float ab = a * p;
        b.vco2Out[0] = ((1.0f - ab) * p / 6.0f - 1.0f / 6.0f) * (1.0f - a * (1.0f - ab)) + 1.0f / 6.0f;)
}

#undef VQ40_VCO2_LOOP

void CVq40Dsp::VCO_Mixer() noexcept {
    // The smoothed levels carry an offset of 1, so a settled value of 1 means silence and 2 means
    // full level.
    const float level1 = m_smooth[kSmVco1Level] - 1.0f;
    const float level2 = m_smooth[kSmVco2Level] - 1.0f;
    for (int k = 0; k < m_numBlocks; ++k) {
        VOICE_PARAM& b = *m_block[k];
        if (!BlockRunning(b))
            continue;
        // Both oscillators and Noise must have run for this sample, and HPF35 reads the sum next.
        // The noise floor is 1e-4 of the noise output, so a faint signal remains even with both
        // levels at 0.
        b.filterIn[0] = b.vco1Out[0] * level1 + b.vco2Out[0] * level2 + b.noiseFloor[0] +
                        PatchValue(b, kExtSigIn, 0, 0.0f);
    }
}
