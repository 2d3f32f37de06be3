/*
 * Lays out the state that the stages of four voices share: starts and refreshes write it entry by
 * entry, and the vector chain loads whole columns. A start fills the pcm columns first, because
 * step and envelope are worked out from them; each frame then advances position, punch, filter
 * state and peaks in place. The state column is 1 for a sounding voice, 2 for one cut by a new
 * key-on and 0 once EndOfVoice has freed it. Processor4::ResetColumns names its columns by hand,
 * so a new column that must be cleared needs a line there as well as in the X list.
 */
#pragma once

// The column block of four drum voices: every per-voice value is a column of four entries,
// one per voice of the group, so each stage of the voice chain is one four-wide operation.
// The columns are listed once (the X list below) so that defining them, exchanging two
// voices and resetting a voice can never miss one.

#include <cstdint>
#include <utility>

namespace velmar::sorvik::plugin::cadrix {

// Only a pointer to this class is stored, so the declaration is enough here. The block does not
// own the object; Processor4::setPartId sets the pointer.
class Q53710DrumParameterInfo;

namespace StereoDrumSynth {

// X(type, name, initial value): unit columns in block order, then the voice's own.
#define SORVIK_DRUM_VOICE_COLUMNS(X)                                                                         \
    X(Q53710DrumParameterInfo*, partInfo, nullptr)                                                           \
    /* StereoPCMPlayer */                                                                                    \
    X(int32_t, pcmLength, 0)                                                                                 \
    X(int64_t, pcmPosition, 0)                                                                               \
    X(int64_t, pcmRemaining, 0)                                                                              \
    X(int32_t, pcmStep, 0)                                                                                   \
    X(int32_t, pcmSignedStep, 0)                                                                             \
    X(int32_t, pcmReverse, 0)                                                                                \
    X(const int16_t*, pcmSample, dummySample_)                                                               \
    X(float, pcmRate, 44100.0f)                                                                              \
    X(int32_t, pcmPartId, -1)                                                                                \
    /* CadrixLowBoost */                                                                                     \
    X(int32_t, boostValue, 0)                                                                                \
    X(int32_t, boostStateL, 0)                                                                               \
    X(int32_t, boostStateR, 0)                                                                               \
    X(int32_t, boostSlot, 0)                                                                                 \
    X(int32_t, boostCoef, 0)                                                                                 \
    /* punch */                                                                                              \
    X(int32_t, punchBoost, 0)                                                                                \
    X(int32_t, punchDecay, 32696)                                                                            \
    /* TennockPcmOscAmpEG */                                                                                 \
    X(int32_t, egTime, 0)                                                                                    \
    X(int32_t, egLevel, 0)                                                                                   \
    X(float, egDecrement, 1.0f)                                                                              \
    X(int32_t, egCounter, 0)                                                                                 \
    X(int32_t, egFinished, 1)                                                                                \
    X(int32_t, egSlot, 0)                                                                                    \
    X(int32_t, egGain, 0)                                                                                    \
    X(int32_t, egState, 0)                                                                                   \
    X(int32_t, egGate, 0)                                                                                    \
    /* CadrixAmp */                                                                                          \
    X(int32_t, ampLevel, 0)                                                                                  \
    X(int32_t, ampVelocity, 0)                                                                               \
    X(int32_t, ampMute, 0)                                                                                   \
    X(int32_t, ampGain, 0)                                                                                   \
    X(int32_t, ampSlot, 0)                                                                                   \
    /* CadrixPanpot */                                                                                       \
    X(int32_t, panValue, 64)                                                                                 \
    X(int32_t, panSlot, 0)                                                                                   \
    X(int32_t, panCoef, 0)                                                                                   \
    /* peak meter */                                                                                         \
    X(int32_t, peakHold, 0)                                                                                  \
    X(int32_t, peakReset, 0)                                                                                 \
    X(int32_t, peakL, 0)                                                                                     \
    X(int32_t, peakR, 0)                                                                                     \
    /* TennockReleaser */                                                                                    \
    X(int32_t, releaseSlot, 0)                                                                               \
    X(int32_t, releaseGain, 0)                                                                               \
    X(int32_t, releaseFlag, 0)                                                                               \
    /* IfxSender */                                                                                          \
    X(int32_t, ifxDrySlot, 0)                                                                                \
    X(int32_t, ifxSendSlot, 0)                                                                               \
    X(int32_t, ifxDry, 0)                                                                                    \
    X(int32_t, ifxSend, 0)                                                                                   \
    /* the voice */                                                                                          \
    X(int32_t, playing, 0)                                                                                   \
    X(int32_t, refreshEnable, 0)                                                                             \
    X(int32_t, pendingStart, 0)                                                                              \
    X(int32_t, pendingVelocity, 0)                                                                           \
    X(int32_t, pitchRecompute, 0)                                                                            \
    X(uint32_t, cachedStep, 0)                                                                               \
    X(int32_t, pitchCents, 0)                                                                                \
    X(int32_t, fxSendCopy, 0)                                                                                \
    X(int32_t, state, 0)                                                                                     \
    X(int32_t, partId, 0)

// The initial values describe an entry that was never started: pcmPartId -1 matches no lane,
// pcmSample points at the silent frames, egFinished is 1 and state is 0. pcmPosition and
// pcmRemaining count 1/4096 frames in 64 bits, because 32 bits would overflow from 524,288 frames
// on (524,288 * 4096 = 2^31). punchDecay 32696 scales the punch by 32696 / 32768 per frame, which
// halves it in roughly 300 frames. dummySample_ needs its second frame because the player reads
// the frame after the current one even at position 0.
struct VoiceParameterSOA {
    // Two zero stereo frames: what a voice without a lane plays.
    static const int16_t dummySample_[4];

// The 16-byte alignment matches one four-lane load of an int32_t column; the 64-bit position
// columns take 32 bytes and are handled entry by entry. init is pasted four times, so it must be
// an expression without side effects. It is looked up inside the struct, which is why the list can
// name dummySample_ without a qualifier. A type that contains a comma would be split into two
// macro arguments and needs an alias first.
#define SORVIK_DRUM_COLUMN(type, name, init) alignas(16) type name[4] = {init, init, init, init};
    // Gives one array member per list line, in list order, so reordering the list changes the
    // layout of the block. The panValue line, for example, becomes an aligned int32_t panValue[4]
    // = {64, 64, 64, 64}.
    SORVIK_DRUM_VOICE_COLUMNS(SORVIK_DRUM_COLUMN)
#undef SORVIK_DRUM_COLUMN
};

// Exchanges every column of entry ea of block a with entry eb of block b.
inline void SwapEntries(VoiceParameterSOA& a, int ea, VoiceParameterSOA& b, int eb) noexcept {
// The slot columns are exchanged like all others, so a voice keeps its pool slots when it moves,
// as well as a pending start, its filter state and its place in the sample. The columns themselves
// stay at fixed addresses, so Processor4::updateModulePools has to point the units of both entries
// at their columns again afterwards.
#define SORVIK_DRUM_SWAP(type, name, init) std::swap(a.name[ea], b.name[eb]);
    // a and b may be the same block: entries 1 and 3 of one block then trade places, and equal
    // entries leave it unchanged.
    SORVIK_DRUM_VOICE_COLUMNS(SORVIK_DRUM_SWAP)
#undef SORVIK_DRUM_SWAP
}

} // namespace StereoDrumSynth
} // namespace velmar::sorvik::plugin::cadrix
