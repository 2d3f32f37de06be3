// Checks every effect type of the type table must pass, written over the table so that a
// type added there is covered without edits here. Each type sits in slot 0 of part 0's
// insert section, chosen and switched on through the host's routing rows:
// - every parameter row is swept to its ends and a few values between (through the
//   host's parameter rows, then through the type's own quantiser at 0 and 1) while a busy
//   stereo signal runs: no NaN, no infinity, nothing outside -1..1; the sanitizer build
//   fails on any access outside the slot's work memory;
// - a type either changes the signal somewhere in that sweep or is listed as passing
//   audio through;
// - changing between neighbouring types, and from the empty type to each type and back,
//   while a tone sounds does not click (a type that still clicks is listed in one place).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/CQ9Host.h"
#include "fx/CQ9fx.h"
#include "fx/Q9fxTypes.h"

using velmar::q9app::CQ9fx;
using velmar::q9app::CQ9Host;
using velmar::q9app::kQ9fxTypes;
using velmar::q9app::Q9fxParamDesc;
using velmar::q9app::tagQ9ParamDesc;

namespace {

// The types whose signal path is still to be written: they pass audio through
// unchanged. Type 0, the empty effect, always does.
const std::set<int> kPassThrough = {0};

// The types whose change mid-note still clicks: none. A type listed here is skipped by the
// change checks and must still click against the empty type, so the list stays true.
const std::set<int> kClicks = {};

constexpr int kPart = 0;
constexpr int kBlock = 32;
constexpr float kTwoPi = 6.28318530718f;

struct TestHost : CQ9Host {
    TestHost() : CQ9Host(nullptr) { SetBlockSize(kBlock); }
    bool IsPageValid(PPage) override { return true; }
    bool IsModeValid(PMode) override { return true; }
};

// Slot 0 of part 0's insert section in parallel routing (slot 1 empty, its inputs
// silent), driven through the host's effect rows and rendered block by block.
class InsertSlot {
public:
    InsertSlot() : section_(*host_.GetFxSection(1 + kPart)), in_(4, std::vector<float>(kBlock)), out_(in_) {
        for (int c = 0; c < 4; ++c) {
            inPtr_[c] = in_[size_t(c)].data();
            outPtr_[c] = out_[size_t(c)].data();
        }
        section_.SetParameter(2, 8, 0, 0);
        section_.SetParameter(2, 6, 0, 0);
        section_.SetParameter(2, 7, 0, 0);
    }

    void ChooseType(int type) { host_.SetIFxRoutingParameter(kPart, 0, 0, type, nullptr); }
    void Switch(bool on) { host_.SetIFxRoutingParameter(kPart, 9, 0, on ? 1 : 0, nullptr); }
    void Row(int row, int value) { host_.SetIFxParameter(kPart, 0, row, 0, value, nullptr); }
    void Balance(int side, int value) { host_.SetIFxRoutingParameter(kPart, 2 + side, 0, value, nullptr); }
    // A DSP parameter through the current type's own quantiser (normalised 0..1).
    void Normalised(int id, float value) { section_.setParameter(12 + id, value); }
    int CurrentType() const { return section_.GetFxType(0); }

    // One block of the signal; returns the block's output pair.
    template <typename Signal> void Render(Signal&& signal) {
        for (int i = 0; i < kBlock; ++i) {
            const auto [l, r] = signal(sample_++);
            in_[0][size_t(i)] = l;
            in_[1][size_t(i)] = r;
        }
        const std::vector<float> left = in_[0], right = in_[1];
        section_.processReplacing(inPtr_, outPtr_, kBlock, 1);
        lastIn_[0] = left;
        lastIn_[1] = right;
    }
    const std::vector<float>& Out(int c) const { return out_[size_t(c)]; }
    const std::vector<float>& In(int c) const { return lastIn_[c]; }

private:
    TestHost host_;
    CQ9fx& section_;
    std::vector<std::vector<float>> in_, out_;
    std::vector<float> lastIn_[2];
    float* inPtr_[4];
    float* outPtr_[4];
    long sample_ = 0;
};

struct Frame {
    float left, right;
};

// Two tones, a noise burst every other 2,048 samples on the left and a click every
// 3,000 on the right: loud enough to drive feedback, drive and gain reduction.
Frame BusySignal(long n) {
    uint32_t h = uint32_t(n) * 2654435761u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    const float noise = float(int32_t(h)) / 2147483648.0f;
    const float t = float(n % 31250);
    const float left =
        0.45f * std::sin(kTwoPi * 330.0f * t / 31250.0f) + ((n / 2048) % 2 ? 0.3f * noise : 0.0f);
    const float right = 0.4f * std::sin(kTwoPi * 523.0f * t / 31250.0f) + (n % 3000 == 0 ? 0.55f : 0.0f);
    return {left, right};
}

// The values a sweep visits for one parameter row: both ends and a few between.
std::vector<int> SweepValues(const tagQ9ParamDesc& d) {
    const int lo = d.minimum;
    // 16-bit rows (delay times) reach 500 whatever the row says.
    const int hi = d.kind == 9 ? 500 : d.maximum;
    std::vector<int> v = {
        lo, hi, lo + 1, hi - 1, lo + (hi - lo) / 4, lo + (hi - lo) / 2, lo + 3 * (hi - lo) / 4, lo};
    v.erase(std::remove_if(v.begin(), v.end(), [&](int x) { return x < lo || x > hi; }), v.end());
    return v;
}

class EffectAllTypes : public ::testing::TestWithParam<int> {};

TEST_P(EffectAllTypes, SweepsEveryParameterToItsEndsWithFiniteBoundedOutput) {
    const int type = GetParam();
    InsertSlot slot;
    slot.ChooseType(type);
    slot.Switch(true);
    ASSERT_EQ(slot.CurrentType(), type);

    float change = 0.0f; // largest difference between output and input after settling
    int block = 0;
    std::string where = "defaults", failure;
    auto render = [&](int blocks) {
        for (int b = 0; b < blocks && failure.empty(); ++b, ++block) {
            slot.Render(BusySignal);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < kBlock; ++i) {
                    const float y = slot.Out(c)[size_t(i)];
                    if (!std::isfinite(y) || std::fabs(y) > 1.0f) {
                        failure = where + ": channel " + std::to_string(c) + " gives " + std::to_string(y);
                        return;
                    }
                    // The section's input gain glides up over the first blocks.
                    if (block >= 200)
                        change = std::max(change, std::fabs(y - slot.In(c)[size_t(i)]));
                }
        }
    };
    render(300);

    for (int row = 0; row < 8; ++row) {
        const tagQ9ParamDesc& d = Q9fxParamDesc(type, row);
        for (int value : SweepValues(d)) {
            where = "row " + std::to_string(row) + " = " + std::to_string(value);
            slot.Row(row, value);
            render(40);
        }
    }
    // Every row at once at its minimum, then at its maximum, long enough for the longest
    // delay lines to go round a few times.
    for (bool top : {false, true}) {
        where = top ? "all rows at their maximum" : "all rows at their minimum";
        for (int row = 0; row < 8; ++row) {
            const std::vector<int> v = SweepValues(Q9fxParamDesc(type, row));
            slot.Row(row, v[top ? 1 : 0]);
        }
        render(1200);
    }
    // The type's own ends, whatever the host's rows allow, and the levels and switch.
    for (float x : {0.0f, 1.0f}) {
        where = "normalised " + std::to_string(x);
        for (int id : {3, 4, 20, 21, 22, 23, 24, 25, 26, 27})
            slot.Normalised(id, x);
        render(600);
    }
    for (int side : {0, 1})
        for (int value : {0, 50, 100}) {
            where = "balance " + std::to_string(side) + " = " + std::to_string(value);
            slot.Balance(side, value);
            render(40);
        }
    where = "switch off and on";
    slot.Switch(false);
    render(40);
    slot.Switch(true);
    render(40);
    ASSERT_EQ(failure, "") << "type " << type;

    if (kPassThrough.count(type))
        EXPECT_LT(change, 1e-4f) << "type " << type << " changes the signal: take it out of kPassThrough";
    else
        EXPECT_GT(change, 0.01f) << "type " << type << " leaves the signal as it is";
}

INSTANTIATE_TEST_SUITE_P(ZoltryEffectTypes, EffectAllTypes, ::testing::Range(0, kQ9fxTypes));

// Largest sample-to-sample step of either output over some blocks of a steady tone.
template <typename Signal>
float MaxStep(InsertSlot& slot, Signal&& signal, int blocks, float& previousLeft, float& previousRight) {
    float step = 0.0f;
    for (int b = 0; b < blocks; ++b) {
        slot.Render(signal);
        for (int i = 0; i < kBlock; ++i) {
            const float l = slot.Out(0)[size_t(i)], r = slot.Out(1)[size_t(i)];
            step = std::max({step, std::fabs(l - previousLeft), std::fabs(r - previousRight)});
            previousLeft = l;
            previousRight = r;
        }
    }
    return step;
}

// One type change of a tone: the largest step across it and what the steps may reach,
// what either type or the dry tone (which a change passes through) gives when steady.
struct Change {
    int from, to;
    float across, steadyFrom, steadyTo, bound;
};

// A tone through the first type, then a change to each next one in turn.
std::vector<Change> PlayChanges(std::initializer_list<int> types) {
    InsertSlot slot;
    slot.ChooseType(*types.begin());
    slot.Switch(true);
    constexpr float kAmplitude = 0.4f, kHz = 220.0f;
    auto tone = [&](long n) {
        const float x = kAmplitude * std::sin(kTwoPi * kHz * float(n % 31250) / 31250.0f);
        return Frame{x, -0.8f * x};
    };
    const float dryStep = kAmplitude * kTwoPi * kHz / 31250.0f;
    float l = 0.0f, r = 0.0f;
    MaxStep(slot, tone, 300, l, r);
    float steadyFrom = MaxStep(slot, tone, 300, l, r);
    std::vector<Change> changes;
    for (auto to = types.begin() + 1; to != types.end(); ++to) {
        const int from = slot.CurrentType();
        slot.ChooseType(*to);
        // Past the longest delay (500 ms), so that the first echo of the tone is in.
        const float across = MaxStep(slot, tone, 600, l, r);
        MaxStep(slot, tone, 100, l, r);
        const float steadyTo = MaxStep(slot, tone, 300, l, r);
        changes.push_back({from, slot.CurrentType(), across, steadyFrom, steadyTo,
                           1.25f * std::max({steadyFrom, steadyTo, dryStep}) + 0.005f});
        steadyFrom = steadyTo;
    }
    return changes;
}

// The steps across a change stay within what the sounds on either side give.
void ExpectChangeWithoutClick(const Change& c) {
    EXPECT_LE(c.across, c.bound) << "from type " << c.from << " to " << c.to << " (steady steps " << c.steadyFrom
                                 << ", " << c.steadyTo << ")";
}

class EffectTypeChange : public ::testing::TestWithParam<int> {};

// A tone sounds through type n, the type changes to n + 1 and back: nothing clicks.
TEST_P(EffectTypeChange, ChangingToTheNextTypeMidNoteDoesNotClick) {
    const int first = GetParam(), second = first + 1;
    if (kClicks.count(first) || kClicks.count(second))
        GTEST_SKIP() << "type " << (kClicks.count(first) ? first : second) << " is listed in kClicks";
    for (const Change& c : PlayChanges({first, second, first})) {
        EXPECT_EQ(c.to, c.from == first ? second : first);
        ExpectChangeWithoutClick(c);
    }
}

INSTANTIATE_TEST_SUITE_P(ZoltryEffectTypes, EffectTypeChange, ::testing::Range(0, kQ9fxTypes - 1));

class EffectTypeChangeFromEmpty : public ::testing::TestWithParam<int> {};

// A tone sounds dry, the type changes to n and back to the empty type: nothing clicks. A
// neighbour whose own sound has steep steps would hide a click of n against the dry tone.
TEST_P(EffectTypeChangeFromEmpty, ChangingFromAndToTheEmptyTypeMidNoteDoesNotClick) {
    const int type = GetParam();
    if (kClicks.count(type))
        GTEST_SKIP() << "type " << type << " is listed in kClicks";
    for (const Change& c : PlayChanges({0, type, 0}))
        ExpectChangeWithoutClick(c);
}

INSTANTIATE_TEST_SUITE_P(ZoltryEffectTypes, EffectTypeChangeFromEmpty, ::testing::Range(1, kQ9fxTypes));

// The types listed as clicking still do, changing from the empty type or back to it, so
// the list stays true.
TEST(ZoltryEffectTypeChange, ListedTypesStillClick) {
    for (int type : kClicks) {
        bool clicks = false;
        for (const Change& c : PlayChanges({0, type, 0}))
            clicks = clicks || c.across > c.bound;
        EXPECT_TRUE(clicks) << "type " << type << " changes without a click: take it out of kClicks";
    }
}

} // namespace
