#include "fx/CQ9fxFLGDsp.h"

namespace velmar::q9app {

namespace {

// Rows of parameters 20..27: depth, rate index, shape, feedback, delay ms, (stored),
// high-shelf dB, low-shelf dB.
const tagQ9fxCHRType kFlanger[2] = {
    {{{0, 99, 70}, {0, 216, 5}, {0, 7, 6}, {-99, 99, -75}, {0, 50, 0}, {0, 100, 0}, {-12, 12, 0}, {-12, 12, 0}},
     60.0f,
     0xFFFFFFFFu,
     64},
    {{{0, 99, 37}, {0, 216, 5}, {0, 7, 6}, {-99, 99, 80}, {0, 50, 0}, {0, 100, 0}, {-12, 12, 0}, {-12, 12, 0}},
     75.0f,
     0u,
     0},
};

// Base waveform of each shape (7 is a triangle too) and the weight of the double hump.
constexpr uint32_t kShapeTable[8] = {CQ9fxModulation::kSine,     CQ9fxModulation::kTriangle,
                                     CQ9fxModulation::kSine,     CQ9fxModulation::kTriangle,
                                     CQ9fxModulation::kSine,     CQ9fxModulation::kSine,
                                     CQ9fxModulation::kSine,     CQ9fxModulation::kTriangle};
constexpr float kShapeBlend[8] = {-0.3125f, -0.375f, -0.25f, -0.4375f, -0.1875f, -0.15625f, -0.125f, -0.09375f};

} // namespace

const tagQ9fxCHRType& CQ9fxFLGDsp::TypeData(int type) noexcept {
    return kFlanger[type == 15 ? 1 : 0];
}

tagQ9fxShape CQ9fxFLGDsp::Shape(int value) noexcept {
    const int v = value < 0 ? 0 : (value > 7 ? 7 : value);
    return {kShapeTable[v], kShapeBlend[v], kShapeBlend[v], 0};
}

float CQ9fxFLGDsp::Feedback(int value) noexcept {
    const float f = float(value) * 0.009346962f;
    return f < -CQ9fxModulation::kNear ? -CQ9fxModulation::kNear : (f > CQ9fxModulation::kNear ? CQ9fxModulation::kNear : f);
}

void CQ9fxFLGDsp::ApplyStep(int id, int v, int o) {
    tagQ9fxCHRState* st = State();
    switch (id) {
    case 22:
        PostVector(*this, o, &st->shape, Shape(v));
        break;
    case 23:
        PostVector(*this, o, &st->feedback, Pair(Feedback(v)));
        break;
    default:
        CQ9fxCHRDsp::ApplyStep(id, v, o);
        break;
    }
}

void CQ9fxFLGDsp::processReplacingCPP(float** in, float** out, long count, int channelIndex) {
    Sweep<true>(in, out, count, channelIndex);
}

} // namespace velmar::q9app
