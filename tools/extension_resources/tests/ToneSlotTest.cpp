// Where the tone control CC 74 turns lands in a program's effect slots.
#include <gtest/gtest.h>

#include <map>

#include "ToneSlot.h"

namespace velmar::sorvik::tools {
namespace {

using Slots = std::vector<std::vector<float>>; // per slot: type, switch, edit 1, edit 2

// The slots a program ends with, its settings applied in order.
Slots slotsOf(const std::vector<Setting>& settings) {
    std::map<int, float> rows;
    for (const Setting& s : settings)
        rows[s.flat] = s.value;
    Slots slots(2, std::vector<float>(4));
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 4; ++i) {
            const auto it = rows.find(109 + 4 * k + i);
            slots[size_t(k)][size_t(i)] = it != rows.end() ? it->second : (i >= 2 ? 64.0f : 0.0f);
        }
    return slots;
}

std::vector<Setting> fx(int slot, int type, float a, float b) {
    const int base = slot == 1 ? 109 : 113;
    return {{base, float(type)}, {base + 1, 1.0f}, {base + 2, a}, {base + 3, b}};
}

std::vector<Setting> join(std::vector<Setting> a, const std::vector<Setting>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ToneSlot, TheEqualiserTakesSlotOneWhereverTheSlotsLeaveRoom) {
    constexpr float kEq = 23, kChorus = 4, kHall = 15;
    const std::vector<float> flatEq = {kEq, 1, 64, 64}, off = {0, 0, 64, 64};
    const struct {
        const char* what;
        std::vector<Setting> settings;
        Slots expected;
    } cases[] = {
        {"no effects", {{3, 10.0f}}, {flatEq, off}},
        {"slot 2 only", fx(2, kHall, 40, 70), {flatEq, {kHall, 1, 40, 70}}},
        {"slot 1 only: it moves to slot 2", fx(1, kChorus, 30, 50), {flatEq, {kChorus, 1, 30, 50}}},
        {"an equaliser in slot 2 comes first", join(fx(1, kHall, 40, 70), fx(2, kEq, 30, 90)),
         {{kEq, 1, 30, 90}, {kHall, 1, 40, 70}}},
        {"an equaliser of its own in slot 1 stays", join(fx(1, kEq, 30, 90), fx(2, kHall, 40, 70)),
         {{kEq, 1, 30, 90}, {kHall, 1, 40, 70}}},
        {"two other effects stay", join(fx(1, kChorus, 30, 50), fx(2, kHall, 40, 70)),
         {{kChorus, 1, 30, 50}, {kHall, 1, 40, 70}}},
        {"a later setting wins", join(fx(1, kChorus, 30, 50), fx(1, 0, 64, 64)), {flatEq, off}},
    };
    for (const auto& c : cases) {
        const std::vector<Setting> out = withToneSlot(c.settings);
        EXPECT_EQ(slotsOf(out), c.expected) << c.what;
        // What the program set besides its slots is kept, in order, ahead of the slot rows.
        ASSERT_GE(out.size(), c.settings.size()) << c.what;
        for (size_t i = 0; i < c.settings.size(); ++i)
            EXPECT_EQ(out[i].flat, c.settings[i].flat) << c.what;
    }
}

} // namespace
} // namespace velmar::sorvik::tools
