#pragma once

// Stereo dot-product kernels of the rate converter's interpolation. For each output frame
// the kernel forms, per channel, the dot products of the newest taps of the history with
// two adjacent polyphase branches (A and B) and writes A + weight × (B − A).
//
// Data layout, chosen so every load is one contiguous run:
// - the history interleaves the channels frame by frame: frame i of channel c at 2 × i + c;
// - each branch's reversed taps are stored twice in a row, tap k at 2 × k and 2 × k + 1, so
//   a load of taps lines up with a load of interleaved frames.
//
// Every kernel adds in the same order: four partial sums, one per tap index modulo 4, each
// in tap order, then ((s0 + s1) + (s2 + s3)); products and sums are not fused. The kernels
// therefore agree bit for bit, and the choice among them changes only the speed.

#include <cstdint>

namespace SorvikiOS::AUv3 {

// Where the taps of one output frame are.
struct CFsTapPoint {
    uint32_t history; // frame index of the oldest tap in the interleaved history
    uint32_t table;   // offset of the lower branch's paired taps; the upper branch follows
    float weight;     // position between the two branches, 0 <= weight < 1
};

// `taps` is a multiple of 4; out0[n] and out1[n] receive the two channels of points[n].
using CFsStereoKernel = void (*)(const float* history, const float* pairedTables, unsigned int taps,
                                 const CFsTapPoint* points, unsigned int count, float* out0,
                                 float* out1) noexcept;

namespace fskernels {

// Scalar, lane by lane: the reference.
void StereoPortable(const float* history, const float* pairedTables, unsigned int taps, const CFsTapPoint* points,
                    unsigned int count, float* out0, float* out1) noexcept;
// Four lanes (SSE2 or NEON): two taps of both channels per register.
void StereoVector(const float* history, const float* pairedTables, unsigned int taps, const CFsTapPoint* points,
                  unsigned int count, float* out0, float* out1) noexcept;
// Eight lanes (AVX2): four taps of both channels per register. x86-64 only; null elsewhere.
extern const CFsStereoKernel StereoAvx2;

// The kernel for a processor kind of vector_type(): 4 AVX2, 2 and 3 four lanes, else scalar.
CFsStereoKernel StereoFor(int vectorType) noexcept;

} // namespace fskernels

} // namespace SorvikiOS::AUv3
