/*
 * Builds curves by type and supplies the general inverse that curves without their own use. Both
 * create functions reject unknown types before reaching makeEmpty, and the payload form then lets
 * the new curve's load fill in the real contents.
 */
#include "plugin/MacroSetBase.h"

#include "plugin/MacroSetBiquadCurve.h"
#include "plugin/MacroSetCubicCurve.h"
#include "plugin/MacroSetLinear.h"
#include "plugin/MacroSetLinearFlipped.h"
#include "plugin/MacroSetLogCurved.h"
#include "plugin/MacroSetLogCurvedFlipped.h"
#include "plugin/MacroSetQuantized.h"
#include "plugin/MacroSetSquared.h"
#include "plugin/MacroSetSquaredFlipped.h"
#include "plugin/MacroSetTwoBinded.h"

#include <cmath>

namespace velmar::pelk {

namespace {

// Quantized and TwoBinded take only the index; from and to are dropped for them. The final null is
// for values outside the enum, which the callers filter out first.
std::unique_ptr<MacroSetBase> makeEmpty(MacroSetType type, int index, float from, float to) {
    switch (type) {
    case MacroSetType::Linear:
        return std::make_unique<MacroSetLinear>(index, from, to);
    case MacroSetType::LinearFlipped:
        return std::make_unique<MacroSetLinearFlipped>(index, from, to);
    case MacroSetType::Quantized:
        return std::make_unique<MacroSetQuantized>(index);
    case MacroSetType::Squared:
        return std::make_unique<MacroSetSquared>(index, from, to);
    case MacroSetType::SquaredFlipped:
        return std::make_unique<MacroSetSquaredFlipped>(index, from, to);
    case MacroSetType::LogCurved:
        return std::make_unique<MacroSetLogCurved>(index, from, to);
    case MacroSetType::LogCurvedFlipped:
        return std::make_unique<MacroSetLogCurvedFlipped>(index, from, to);
    case MacroSetType::CubicCurve:
        return std::make_unique<MacroSetCubicCurve>(index, from, to);
    case MacroSetType::BiquadCurve:
        return std::make_unique<MacroSetBiquadCurve>(index, from, to);
    case MacroSetType::TwoBinded:
        return std::make_unique<MacroSetTwoBinded>(index);
    }
    return nullptr;
}

} // namespace

// Keeps the best candidate seen so far while it tries both ends, bisects, and scans if needed. For
// a 0 to 1 linear curve and y = 0.25 it tries 0, 1, 0.5 and then 0.25, where the distance is zero
// and the bisection stops.
float MacroSetBase::getInverse(float y) const noexcept {
    float best = 0.0f;
    float bestDistance = std::fabs(getValue(0.0f) - y);
    auto consider = [&](float x) {
        const float distance = std::fabs(getValue(x) - y);
        if (distance < bestDistance || (distance == bestDistance && x < best)) {
            best = x;
            bestDistance = distance;
        }
    };
    consider(1.0f);
    const float first = getValue(0.0f);
    const float last = getValue(1.0f);
    // With equal ends there is no direction to bisect in, so such a curve relies on the ends and
    // the scan.
    if (first != last) {
        const bool rising = last > first;
        float low = 0.0f, high = 1.0f;
        for (int i = 0; i < 32 && bestDistance > 0.0f; ++i) {
            const float middle = 0.5f * (low + high);
            consider(middle);
            // On a falling curve the test is reversed: a value below y means x is too large, so
            // the upper bound moves down.
            if ((getValue(middle) < y) == rising)
                low = middle;
            else
                high = middle;
        }
    }
    // A curve that turns back on itself, or a value between its ends it never takes.
    if (bestDistance > 1.0e-4f)
        for (int i = 1; i < 1024; ++i)
            consider(float(i) / 1024.0f);
    return best;
}

std::unique_ptr<MacroSetBase> MacroSetBase::create(MacroSetType type, const void* payload, size_t size) {
    if (!isKnownType(uint32_t(type)))
        return nullptr;
    // The index and ends are placeholders that load overwrites. The table of a quantised curve is
    // empty here, so its appending load yields exactly the stored values.
    auto curve = makeEmpty(type, 0, 0.0f, 1.0f);
    if (!curve->load(payload, size))
        return nullptr;
    return curve;
}

// A null result for TwoBinded is relied on by MacroSetTwoBinded::setParameter, which then keeps
// its present half.
std::unique_ptr<MacroSetBase> MacroSetBase::create(MacroSetType type, int index, float from, float to) {
    if (!isKnownType(uint32_t(type)) || type == MacroSetType::TwoBinded)
        return nullptr;
    return makeEmpty(type, index, from, to);
}

} // namespace velmar::pelk
