// The slice voices' sample readers and interpolation table. A reader copies the values a
// 64-frame block consumes, plus six values of look-ahead, into a temporary buffer: silence
// for a start delay, then the slice forward or backward; where the slice ends it pads with
// the last value and clears the data pointer so that the voice ends. Nothing outside the
// slice's range is read. 16-bit codes c become 2048 + c / 4096 (one OR per value).
#pragma once

#include <cstdint>

enum ELoopMode : int32_t { kLoopModeOneShot = 0 };
enum ELoopPhase : int32_t { kLoopPhaseForward = 0, kLoopPhaseBackward = 1 };

// Silence as the 16-bit reader writes it (the value of code 32768).
inline constexpr float kBiasedSilence = 2056.0f;

// 256 phases x 6 taps; the signal at i + 2 + p / 256 from values i ... i + 5.
extern float gIPTab[256 * 6];
void InitializeInterpolationTables();

float* ReadSamplesToTemporaryBuffer(float* out, int frames, int fraction, int increment, bool backward,
                                    ELoopMode mode, int& position, int stop, int loopEnd, int loopLength,
                                    ELoopPhase& phase, const uint16_t*& data, int channels,
                                    int& delay) noexcept;
float* ReadFloatSamplesToTemporaryBuffer(float* out, int frames, int fraction, int increment, bool backward,
                                         ELoopMode mode, int& position, int stop, int loopEnd, int loopLength,
                                         ELoopPhase& phase, const float*& data, int channels,
                                         int& delay) noexcept;
