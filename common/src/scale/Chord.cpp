/*
 * Chord operations that leave the original untouched and return a changed copy. Each one limits
 * Count to the array's bounds before using it to walk Notes.
 */
#include "scale/Chord.h"

#include <algorithm>

namespace scale {

namespace {

// Count as an index bound: a chord assembled elsewhere may carry a count outside 0..5.
int32_t validCount(int32_t count) {
    return std::clamp(count, 0, kMaxChordNotes);
}

int64_t floorDiv(int64_t a, int64_t b) {
    // C++ division truncates towards zero, so -1 / 3 gives 0; the correction makes it -1, which
    // Rotate needs for negative inversions.
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

Chord Chord::Optimize() const {
    Chord result = *this;
    const int32_t count = validCount(Count);
    auto first = result.Notes.begin();
    std::sort(first, first + count);
    auto last = std::unique(first, first + count);
    std::fill(last, result.Notes.end(), int16_t{0});
    result.Count = static_cast<int32_t>(last - first);
    return result;
}

Chord Chord::Rotate(int32_t inversion) const {
    const int32_t count = validCount(Count);
    // An empty chord would make Rotate divide by zero.
    if (count < 1)
        return *this;
    Chord result = *this;
    result.Count = count;
    for (int32_t k = 0; k < count; ++k) {
        const int64_t step = int64_t{inversion} + k;
        const int64_t m = floorDiv(step, count);
        // For notes 0, 4, 7, inversion 1 gives 4, 7, 12. Inversion -1 starts at step -1, so m is
        // -1 and source 2: -5, 0, 4.
        const auto source = static_cast<size_t>(step - m * count);
        result.Notes[k] = static_cast<int16_t>(Notes[source] + 12 * m);
    }
    return result;
}

Chord Chord::Transpose(int32_t semitones) const {
    Chord result = *this;
    for (int32_t k = 0; k < validCount(Count); ++k)
        result.Notes[k] = static_cast<int16_t>(Notes[k] + semitones);
    result.Key += semitones;
    return result;
}

bool Chord::operator==(const Chord& other) const {
    // Raw counts are compared, so 5 and 6 differ although both clamp to 5.
    if (Count != other.Count || Key != other.Key)
        return false;
    const int32_t count = validCount(Count);
    return std::equal(Notes.begin(), Notes.begin() + count, other.Notes.begin());
}

} // namespace scale
