/*
 * Checks the generic parameter set, which copies tables of descriptions into itself and keeps a
 * current value for each entry, starting at its default. An entry's id is its position over the
 * tables added so far. Unknown ids are answered with harmless values instead of failing, and range
 * limits are information for the caller only.
 */
#include "effects/Q53710DrumGenericParameter.h"

#include <gtest/gtest.h>

#include <cstring>

using velmar::sorvik::plugin::cadrix::IParameter;
using velmar::sorvik::plugin::cadrix::Q53710DrumGenericParameter;
using Desc = IParameter::ParameterDescription;

namespace {

// Fields are name, minimum, maximum and default value.
const Desc kSlotDescriptions[] = {
    {"Type", 0, 29, 0},
    {"Switch", 0, 1, 1},
    {"Edit1", 0, 127, 100},
    {"Edit2", 0, 127, 100},
};

} // namespace

TEST(GenericParameter, SlotDescriptionsGiveFourParametersAtTheirDefaults) {
    Q53710DrumGenericParameter set;
    set.addParameterDescriptions(kSlotDescriptions, 4);
    ASSERT_EQ(set.getNumParameter(), 4);
    const int32_t expected[] = {0, 1, 100, 100};
    for (int32_t id = 0; id < 4; ++id)
        EXPECT_EQ(set.getParameter(id), expected[id]);

    const Desc* sw = set.getParameterDescription(1);
    EXPECT_STREQ(sw->name, "Switch");
    EXPECT_EQ(sw->minimum, 0);
    EXPECT_EQ(sw->maximum, 1);
    // Compares pointers, not text: equal addresses would mean the set depends on the caller's
    // string.
    EXPECT_NE(sw->name, kSlotDescriptions[1].name) << "the set keeps its own copy";
    EXPECT_EQ(set.getIdFromName("Type"), -1);
}

TEST(GenericParameter, SuccessiveTablesAppendInOrder) {
    Q53710DrumGenericParameter set;
    // Defaults are chosen as id + 1, so a table added in the wrong order shows in the values as
    // well as in the names.
    const Desc first[] = {{"A", 0, 10, 1}, {"B", -5, 5, 2}};
    const Desc second[] = {{"C", 0, 1, 3}, {"D", 0, 2, 4}, {"E", 0, 3, 5}};
    set.addParameterDescriptions(first, 2);
    set.addParameterDescriptions(second, 3);
    ASSERT_EQ(set.getNumParameter(), 5);
    const char* names[] = {"A", "B", "C", "D", "E"};
    for (int32_t id = 0; id < 5; ++id) {
        EXPECT_STREQ(set.getParameterDescription(id)->name, names[id]);
        EXPECT_EQ(set.getParameter(id), id + 1);
    }
}

TEST(GenericParameter, ValuesOutsideTheSetAreIgnoredAndRangesAreNotEnforced) {
    Q53710DrumGenericParameter set;
    set.addParameterDescriptions(kSlotDescriptions, 4);

    int32_t value = 7;
    set.setParameter(4, value);
    // The ids just outside both ends, 4 and -1, must store nothing and read back as 0.
    set.setParameter(-1, value);
    EXPECT_EQ(set.getParameter(-1), 0);
    EXPECT_EQ(set.getParameter(4), 0);

    value = 500;
    set.setParameter(2, value);
    // The slot's maximum is 127, yet 500 is kept: clamping is left to the caller.
    EXPECT_EQ(set.getParameter(2), 500);
    EXPECT_EQ(value, 500) << "the caller's variable is left alone";

    // An unknown id still gets a readable description, so callers can use the pointer without a
    // null check.
    for (int32_t id : {-1, 4, 99}) {
        const Desc* unknown = set.getParameterDescription(id);
        EXPECT_STREQ(unknown->name, "----");
        EXPECT_EQ(unknown->minimum, 0);
        EXPECT_EQ(unknown->maximum, 0);
        EXPECT_EQ(unknown->defaultValue, 0);
    }
    // Formats the value passed in, not the stored one; neither the range nor an unknown id
    // matters.
    EXPECT_EQ(set.getValueExpression(0, -42), "-42");
    EXPECT_EQ(set.getValueExpression(77, 13), "13");
}

TEST(GenericParameter, NamesAreCopiedAndTheSourceIsNeverTouched) {
    char name[] = "Level";
    const Desc source[] = {{name, 0, 127, 64}, {nullptr, 0, 1, 0}};
    {
        Q53710DrumGenericParameter set;
        set.addParameterDescriptions(source, 2);
        // Overwrites the caller's buffer with a name of equal length, which fits. A set that had
        // kept the pointer would now report "Other".
        std::strcpy(name, "Other");
        EXPECT_STREQ(set.getParameterDescription(0)->name, "Level");
        EXPECT_STREQ(set.getParameterDescription(1)->name, "") << "a missing name becomes empty";
    }
    // Read after the set is destroyed, so a destructor that freed or changed the caller's name
    // would be noticed.
    EXPECT_STREQ(name, "Other");
}
