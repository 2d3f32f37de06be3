// The derived vector-mix envelope fields of a patch and the maps from the fourteen
// per-effect values of a performance's effect section to the multi-effect's indices.
#include <cstdlib>

#include "BrenikHost.h"

namespace {

// Byte offsets of the two time copies of segments 1..4 (segment 4 has one).
constexpr int kTimeOffsets[4][2] = {{20, 30}, {22, 28}, {24, 26}, {32, 32}};

// Change per time unit with 24 fraction bits. From 10 to 60 in 100 units is (50 << 24) / 100 =
// 8388608, or 0.5 per unit; from 60 to 10 it is -8388608. The shift is done in 64 bits because a
// difference of 128 would already overflow 32. A time of 0 gives slope 0 instead of a division by
// zero.
int32_t slope(int from, int to, int time) {
    if (time == 0) return 0;
    const int64_t magnitude = (int64_t(std::abs(to - from)) << 24) / time;
    return int32_t(to < from ? -magnitude : magnitude);
}

// Marks a value for which the effect has no parameter. Callers receive it as -1.
constexpr int X = -1;
using Row = int[14];
// In each row the column is the number of the effect-section value and the entry is the
// multi-effect's index: here value 3 goes to index 20 and value 7 goes nowhere.
constexpr Row kReverb = {3, 4, 5, 20, 22, 21, 23, X, X, X, X, 24, 25, X};
// Not a shortened kReverb: columns 4 and 5 are the other way round, 21 and 22 here against 22 and
// 21 there.
constexpr Row kEarly = {3, 4, 5, 20, 21, 22, 23, X, X, X, X, X, X, X};
constexpr Row kKeyedReverb = {3, 22, 8, 23, 20, 21, X, X, X, X, X, X, X, X};
// Unused columns can stand between used ones, here 3, 8, 9 and 12, so a -1 does not mean that the
// rest of the row is empty.
constexpr Row kStereoDelay = {20, 8, 9, X, 16, 17, 23, 25, X, X, 12, 13, X, 26};
constexpr Row kDualMonoDelay = {21, 23, 26, 22, 24, 27, X, X, X, X, X, X, X, X};
constexpr Row kMultiTap = {20, 8, 9, X, 12, 13, 21, 22, 23, 24, 25, X, X, X};
// Even column 0 can be unused, as here.
constexpr Row kChorus = {X, 21, X, 22, 24, 25, 8, 9, 26, 27, 29, 30, X, X};
constexpr Row kHarmonicChorus = {X, 20, 21, 22, 23, 8, 9, 24, 12, 13, 25, X, X, X};
constexpr Row kFlanger = {24, 21, X, 20, 22, 23, 8, 9, 25, 26, 27, X, X, X};
// One row serves the stereo enhancer, delay/reverb, delay/distortion and delay/phaser.
constexpr Row kSeven = {20, 21, 22, 23, 24, 25, 26, X, X, X, X, X, X, X};
constexpr Row kDistortion = {20, 21, 22, 23, 8, 9, 24, 26, 27, 25, 12, 13, X, X};
// Same as kDistortion up to column 6; from column 7 on the two differ.
constexpr Row kPhaser = {20, 21, 22, 23, 8, 9, 24, 12, 13, 25, X, X, X, X};
// Serves both the rotary speaker and the delay/rotary effect, so a change here moves both.
constexpr Row kRotary = {20, 21, 22, X, 23, 8, 24, 25, X, X, X, X, X, X};
constexpr Row kModPan = {20, 8, 9, 21, 22, 12, 13, 23, 24, X, X, X, X, X};
// The order of the values need not follow the order of the indices: value 0 is index 25, while
// index 20 belongs to value 7.
constexpr Row kEqualizer = {25, 26, 22, 8, 9, 23, 24, 20, 21, X, X, X, X, X};
constexpr Row kModDelay = {20, 21, 22, 23, 24, 25, X, 26, 27, 28, 29, X, X, X};
constexpr Row kDelayChorus = {20, 22, 23, 24, 25, 26, 28, X, X, X, X, X, X, X};
constexpr Row kPitchShifter = {3, 4, 5, 22, 20, 21, X, X, X, X, X, X, X, X};
constexpr Row kModPitchShifter = {20, 8, 9, 24, 25, 12, 13, 22, 21, 23, X, X, X, X};
constexpr Row kCompressor = {20, 21, 22, 23, 24, 25, X, X, X, X, X, X, X, X};
constexpr Row kVocoder = {20, 21, 22, 23, 24, 8, 9, X, X, X, X, X, X, X};
// The first seven columns equal kVocoder; columns 7 to 10 add indices 25 to 28.
constexpr Row kVocoderDelay = {20, 21, 22, 23, 24, 8, 9, 25, 26, 27, 28, X, X, X};

// A column outside 0..13 gives -1, the same answer as an unused one, so the getters below need no
// range check of their own.
int at(const Row& row, int k) { return k >= 0 && k < 14 ? row[k] : -1; }

} // namespace

// Segment n runs from point n - 1 to point n, so four segments join five points. Call this after
// changing a segment's rate or either of its end points; the times and slopes are stored values
// and do not follow by themselves.
void BrenikHost::UpdateMixSegment(tagPATCH_BRENIK& patch, int segment) {
    if (segment < 1 || segment > 4) return;
    const int k = segment - 1;
    const int time = velmar::brenik::MixRateToTime(patch.MixRate[k]);
    auto* bytes = reinterpret_cast<uint8_t*>(&patch);
    // The time is written high byte first at both places: for segment 2, a time of 300 puts 0x01,
    // 0x2C at bytes 22 and 23 and again at 28 and 29. Segment 4 lists offset 32 twice, which just
    // repeats the same write.
    for (int copy : kTimeOffsets[k]) {
        bytes[copy] = uint8_t(time >> 8);
        bytes[copy + 1] = uint8_t(time & 0xFF);
    }
    // The slopes use the time just stored; if the two came from different rates, the segment would
    // not end on its point.
    patch.MixXSlope[k].set(slope(patch.MixX[k], patch.MixX[k + 1], time));
    patch.MixYSlope[k].set(slope(patch.MixY[k], patch.MixY[k + 1], time));
}

// For a patch that arrives whole. An edit of one parameter refreshes only the segments it touches,
// through UpdateMixSegment.
void BrenikHost::UpdateMixEnvelope(tagPATCH_BRENIK& patch) {
    for (int segment = 1; segment <= 4; ++segment) UpdateMixSegment(patch, segment);
}

int BrenikHost::GetKeyedReverbParamIndex(int k) {
    return at(kKeyedReverb, k);
}
int BrenikHost::GetStereoDelayParamIndex(int k) {
    return at(kStereoDelay, k);
}
int BrenikHost::GetDualMonoDelayParamIndex(int k) {
    return at(kDualMonoDelay, k);
}
// Shares kSeven with the delay/reverb, delay/distortion and delay/phaser getters, so an edit to
// that row changes four effects.
int BrenikHost::GetStereoExciterParamIndex(int k) {
    return at(kSeven, k);
}
int BrenikHost::GetDistortionParamIndex(int k) {
    return at(kDistortion, k);
}
int BrenikHost::GetStereoPhaserParamIndex(int k) {
    return at(kPhaser, k);
}
int BrenikHost::GetRotarySpeakerParamIndex(int k) {
    return at(kRotary, k);
}
int BrenikHost::GetModPanParamIndex(int k) {
    return at(kModPan, k);
}
int BrenikHost::GetEqualizerParamIndex(int k) {
    return at(kEqualizer, k);
}
int BrenikHost::GetModDelayParamIndex(int k) {
    return at(kModDelay, k);
}
int BrenikHost::GetDelayReverbParamIndex(int k) {
    return at(kSeven, k);
}
int BrenikHost::GetDelayChorusParamIndex(int k) {
    return at(kDelayChorus, k);
}
int BrenikHost::GetDelayDistortionParamIndex(int k) {
    return at(kSeven, k);
}
int BrenikHost::GetDelayPhaserParamIndex(int k) {
    return at(kSeven, k);
}
// Uses the rotary speaker's row unchanged.
int BrenikHost::GetDelayRotaryParamIndex(int k) {
    return at(kRotary, k);
}
int BrenikHost::GetPitchShifterParamIndex(int k) {
    return at(kPitchShifter, k);
}
int BrenikHost::GetModPitchShifterParamIndex(int k) {
    return at(kModPitchShifter, k);
}
int BrenikHost::GetCompressorParamIndex(int k) {
    return at(kCompressor, k);
}
int BrenikHost::GetVocoderDelayParamIndex(int k) {
    return at(kVocoderDelay, k);
}

// Picks the row by effect type. Type 13 with value 1 reads kKeyedReverb and gives 22; type 1 with
// the same value reads kReverb and gives 4. The type ranges follow on without gaps from 1 to 55.
int BrenikHost::GetFxParamIndex(int type, int k) {
    if (k < 0 || k > 13) return -1;
    if (type >= 1 && type <= 9) return at(kReverb, k);
    if (type >= 10 && type <= 12) return at(kEarly, k);
    if (type == 13 || type == 14)
        return GetKeyedReverbParamIndex(k);
    if (type == 15 || type == 16)
        return GetStereoDelayParamIndex(k);
    if (type == 17)
        return GetDualMonoDelayParamIndex(k);
    if (type >= 18 && type <= 20) return at(kMultiTap, k);
    if (type >= 21 && type <= 23) return at(kChorus, k);
    if (type == 24) return at(kHarmonicChorus, k);
    if (type >= 25 && type <= 27) return at(kFlanger, k);
    if (type == 28)
        return GetStereoExciterParamIndex(k);
    if (type == 29 || type == 30)
        return GetDistortionParamIndex(k);
    if (type == 31 || type == 32)
        return GetStereoPhaserParamIndex(k);
    if (type == 33)
        return GetRotarySpeakerParamIndex(k);
    if (type == 34 || type == 35)
        return GetModPanParamIndex(k);
    if (type == 36)
        return GetEqualizerParamIndex(k);
    if (type == 37 || type == 38)
        return GetModDelayParamIndex(k);
    if (type == 39 || type == 40)
        return GetDelayReverbParamIndex(k);
    if (type == 41 || type == 42)
        return GetDelayChorusParamIndex(k);
    if (type == 43 || type == 44)
        return GetDelayDistortionParamIndex(k);
    if (type == 45)
        return GetDelayPhaserParamIndex(k);
    if (type == 46)
        return GetDelayRotaryParamIndex(k);
    if (type == 47)
        return GetPitchShifterParamIndex(k);
    if (type == 48)
        return GetModPitchShifterParamIndex(k);
    if (type == 49)
        return GetCompressorParamIndex(k);
    if (type >= 50 && type <= 53) return at(kVocoder, k);
    if (type == 54 || type == 55)
        return GetVocoderDelayParamIndex(k);
    // Reached for type 0, negative types and types above 55. The caller cannot tell this from a
    // value the effect does not use, since both are -1.
    return -1;
}
