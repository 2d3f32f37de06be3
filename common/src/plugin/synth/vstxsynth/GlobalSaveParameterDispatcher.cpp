/*
 * Turns the master level into a gain target and applies it to two channels in place. setParameter
 * only moves the target; process glides the gain towards it once per frame, and Shape scales,
 * limits and lifts each sample with that gain.
 */
#include "plugin/synth/vstxsynth/GlobalSaveParameterDispatcher.h"

#include "plugin/synth/vstxsynth/DrumFixedPoint.h"

#include <algorithm>
#include <cstdlib>

namespace velmar::sorvik::plugin::cadrix {

namespace {
const IParameter::ParameterDescription kMasterOut[] = {{"Master OUT", 0, 127, 100}};
constexpr int32_t kKnee = 13848;
} // namespace

const std::array<int16_t, 128>& GlobalSaveParameterDispatcher::masterTable() noexcept {
    static const std::array<int16_t, 128> table = {
        0,     4,     5,     6,     9,     12,    16,    21,    28,    38,    51,    69,    92,
        122,   163,   183,   206,   231,   259,   291,   326,   366,   411,   461,   518,   574,
        637,   707,   784,   869,   964,   1082,  1200,  1331,  1477,  1638,  1735,  1817,  1924,
        2015,  2135,  2235,  2368,  2479,  2626,  2750,  2913,  3086,  3231,  3423,  3584,  3796,
        3975,  4211,  4409,  4671,  4891,  5181,  5301,  5425,  5615,  5746,  5880,  6087,  6229,
        6374,  6522,  6751,  6909,  7070,  7234,  7488,  7663,  7841,  8117,  8306,  8500,  8698,
        9003,  9213,  9428,  9647,  9986,  10219, 10457, 10824, 11076, 11334, 11598, 12006, 12286,
        12572, 13014, 13317, 13627, 13945, 14435, 14771, 15115, 15467, 16011, 16384, 16765, 17354,
        17759, 18172, 18596, 19249, 19697, 20156, 20865, 21351, 21848, 22616, 23143, 23682, 24514,
        25085, 25669, 26571, 27190, 27824, 28472, 29472, 30159, 30861, 31946, 32690};
    return table;
}

GlobalSaveParameterDispatcher::GlobalSaveParameterDispatcher(int stride) : stride_(stride) {
    values_.addParameterDescriptions(kMasterOut, 1);
}

int32_t GlobalSaveParameterDispatcher::getNumParameter() {
    return values_.getNumParameter();
}

void GlobalSaveParameterDispatcher::setParameter(int32_t id, int32_t& value) {
    values_.setParameter(id, value);
    // The store takes value by reference, so the lookup uses what it leaves there. The mask keeps
    // the index inside the table: 100 picks 16011, 128 would pick entry 0.
    if (id == 0)
        target_ = masterTable()[size_t(value & 127)];
}

int32_t GlobalSaveParameterDispatcher::getParameter(int32_t id) {
    return values_.getParameter(id);
}

std::string GlobalSaveParameterDispatcher::getValueExpression(int32_t id, int32_t value) {
    return values_.getValueExpression(id, value);
}

const IParameter::ParameterDescription* GlobalSaveParameterDispatcher::getParameterDescription(int32_t id) {
    return values_.getParameterDescription(id);
}

int32_t GlobalSaveParameterDispatcher::getIdFromName(const std::string& name) {
    return values_.getIdFromName(name);
}

int32_t GlobalSaveParameterDispatcher::Shape(int32_t g, int32_t sample) noexcept {
    const int32_t y = MulShift(g, sample, 14);
    int32_t b = Clamp16(y);
    // d is at most 32767 - 13848 = 18919, so d * d fits 32 bits, and shifting before the third
    // factor keeps the cube there too. Positive full scale gives e = 6306 and b = 26461, which the
    // make-up gain lifts to 32766, still within 16 bits. Up to the knee e is 0.
    const uint32_t d = uint32_t(std::max(std::abs(b), kKnee) - kKnee);
    const int32_t e = int32_t((((d * d) >> 15) * d) >> 15);
    b = y > 0 ? b - e : b + e;
    return b + MulShift(b, 7808, 15);
}

int32_t GlobalSaveParameterDispatcher::settledFromSilence(int32_t target) noexcept {
    // The glide keeps g where 103 g <= 102 target < 103 g + 32,768; from below it stops at the
    // least such g.
    const int64_t lead = int64_t(target) * 102 - 32768;
    // Target 16011 gives lead 1,600,354 and the answer 15538; from 15537 the glide would still
    // rise. A negative lead means that a gain of 0 already holds still.
    return lead < 0 ? 0 : int32_t(lead / 103 + 1);
}

void GlobalSaveParameterDispatcher::process(int32_t** channels, int frames) noexcept {
    int32_t* left = channels[0];
    int32_t* right = channels[1];
    // An empty block leaves fresh_ set, so a target set before the first real frame still counts.
    if (fresh_ && frames > 0) {
        fresh_ = false;
        current_ = settledFromSilence(target_);
    }
    for (int f = 0; f < frames; ++f) {
        // The shift rounds down, so the resting gain depends on the direction: target 16011 is
        // approached to 15538 from below and to 15855 from above. With gains up to the table's
        // 32690 the sum stays near 1.07e9, inside int32.
        current_ = (target_ * 102 + current_ * 32665) >> 15;
        const ptrdiff_t at = ptrdiff_t(f) * stride_;
        left[at] = Shape(current_, left[at]);
        right[at] = Shape(current_, right[at]);
    }
}

} // namespace velmar::sorvik::plugin::cadrix
