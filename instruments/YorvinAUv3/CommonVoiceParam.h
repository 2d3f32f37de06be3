#pragma once

// The voice store of the PCM tone generators that play one sample per voice: a group of
// four voices, every per-voice field an array of four lanes (structure of arrays), so
// that one vector operation serves four voices. Voice v lives in group v / 4, lane v % 4.

#include <cstdint>

namespace velmar::sorvik::plugin::components::common_voice_param {

inline constexpr int kLanes = 4;
inline constexpr int kVcos = 4;

struct alignas(16) COMMON_VOICE_PARAM {
    // Bit k set while lane k sounds; a group with mask 0 is skipped by the kernels and
    // by the voice update.
    uint32_t activeMask = 0;

    // What started the voice (its voice-list node).
    alignas(16) int32_t note[kLanes] = {};
    int32_t velocity[kLanes] = {};
    int32_t panSlot[kLanes] = {};
    float detune[kLanes] = {}; // unison detune position, -0.5..0.5

    // The note waiting while a stolen voice fades (amplitude envelope state 5).
    int32_t pendingNote[kLanes] = {};
    int32_t pendingVelocity[kLanes] = {};
    int32_t pendingPanSlot[kLanes] = {};
    float pendingDetune[kLanes] = {};
    int32_t pendingVcoMask[kLanes] = {};
    int32_t pendingVcoNote[kVcos][kLanes] = {};

    // Per oscillator: hold counter (-1 sounding, > 0 ticks left, 0 fading out), tuned
    // pitch in semitones, portamento start, chosen sample record, its key and level.
    int32_t hold[kVcos][kLanes] = {};
    float pitch[kVcos][kLanes] = {};
    float glideFrom[kVcos][kLanes] = {};
    int32_t sampleIndex[kVcos][kLanes] = {};
    int32_t sampleKey[kVcos][kLanes] = {};
    float sampleLevel[kVcos][kLanes] = {};

    // The sample player of oscillator 1: phase in 19.13 fixed point (sample index =
    // phase >> 13), increments before and from the loop start, loop start and end as
    // sample indexes into the PCM the lane started with (which stays loaded while the
    // tone generator lives, so a fading voice keeps reading its own sample).
    uint64_t phase[kLanes] = {};
    uint32_t increment[kLanes] = {};
    int32_t loopIncrement[kLanes] = {};
    uint32_t loopStart[kLanes] = {};
    uint32_t end[kLanes] = {};
    const int16_t* pcm[kLanes] = {};
    uint32_t pcmLength[kLanes] = {}; // readable samples of pcm
    // The chosen sample's recorded pitch (root key + fine tune) and loop tune, in semitones.
    float sampleRoot[kLanes] = {};
    float sampleLoopTune[kLanes] = {};

    // Amplitude ramp, oscillator output of the current sample, drive gain.
    alignas(16) float ampCurrent[kLanes] = {};
    float ampTarget[kLanes] = {};
    float ampStep[kLanes] = {};
    int32_t ampMoving[kLanes] = {};
    float oscOut[kLanes] = {};
    float drive[kLanes] = {};

    // Output-gain ramps.
    float gainLeft[kLanes] = {};
    float gainLeftTarget[kLanes] = {};
    float gainLeftStep[kLanes] = {};
    int32_t gainLeftMoving[kLanes] = {};
    float gainRight[kLanes] = {};
    float gainRightTarget[kLanes] = {};
    float gainRightStep[kLanes] = {};
    int32_t gainRightMoving[kLanes] = {};

    // Envelopes: the VCF EG is a modulation source only; values minus sustain are the
    // bipolar sources.
    int32_t vcfEgState[kLanes] = {};
    float vcfEgValue[kLanes] = {};
    float vcfEgDiff[kLanes] = {};
    int32_t vcaEgState[kLanes] = {};
    float vcaEgValue[kLanes] = {};
    float vcaEgDiff[kLanes] = {};

    // Modulation generators: phase in [-1, 1), outputs, held sample-and-hold value,
    // shift register and step flag (set on a wrap or restart).
    float mg1Phase[kLanes] = {};
    float mg1Unipolar[kLanes] = {};
    float mg1Bipolar[kLanes] = {};
    float mg1Held[kLanes] = {};
    int32_t mg1Step[kLanes] = {};
    float mg2Phase[kLanes] = {};
    float mg2Unipolar[kLanes] = {};
    float mg2Bipolar[kLanes] = {};
    float mg2Held[kLanes] = {};
    int32_t mg2Step[kLanes] = {};
    uint16_t mg1Lfsr[kLanes] = {};
    uint16_t mg2Lfsr[kLanes] = {};

    // Control counter of the 690 Hz voice update.
    alignas(16) int32_t controlCounter[kLanes] = {};
    // The noise modulation source: there is no noise generator, it stays 0.
    float noise[kLanes] = {};
};

} // namespace velmar::sorvik::plugin::components::common_voice_param
