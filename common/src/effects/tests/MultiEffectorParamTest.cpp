/*
 * Tests the parameter interface of a multi-effect slot with four parameters: type, switch and two
 * edit values. Values are clamped and written back to the caller; value texts depend on the type
 * the host currently holds, while the descriptions don't.
 */
#include "effects/MultiEffectorParam.h"
#include "effects/CadrixMultiEffector.h"

#include <gtest/gtest.h>

#include <string>

using namespace velmar::sorvik::plugin::cadrix::effects;

TEST(MultiEffectorParam, SetParameterClampsAndWritesBack) {
    CadrixMultiEffector host;
    auto* param = host.getParameterIF();
    EXPECT_EQ(param->getNumParameter(), 4);
    struct Case {
        int32_t id;
        int32_t value;
        int32_t stored;
    };
    // Each id has its own upper limit, so 35 becomes 29 for id 0 but 5 becomes 1 for id 1. The
    // cases share one host, and the second write to id 2 replaces the first.
    const Case cases[] = {{0, 35, 29}, {0, -3, 0}, {1, 5, 1}, {2, 200, 127}, {3, -1, 0}, {2, 64, 64}};
    for (const auto& c : cases) {
        int32_t value = c.value;
        param->setParameter(c.id, value);
        EXPECT_EQ(value, c.stored) << "id " << c.id;
        EXPECT_EQ(param->getParameter(c.id), c.stored) << "id " << c.id;
    }
    int32_t value = 5;
    // An unknown id is ignored and reads back as 0.
    param->setParameter(7, value);
    EXPECT_EQ(param->getParameter(7), 0);
    EXPECT_EQ(host.SetParameter(7, 5), 0);
}

TEST(MultiEffectorParam, ValueTextsFollowTheCurrentType) {
    CadrixMultiEffector host;
    auto* param = host.getParameterIF();
    struct Case {
        int32_t type;
        int32_t id;
        int32_t value;
        const char* text;
    };
    const Case cases[] = {
        {12, 0, 21, "Vellox Drive"},
        {12, 0, 0, "Bypass"},
        {12, 0, 30, ""},
        {12, 1, 1, "On"},
        {12, 1, 2, ""},
        {24, 3, 100, "+36"},
        {12, 3, 100, "100"},
        {23, 3, 0, "-64"},
        {23, 2, 64, "+0"},
        {24, 2, 100, "100"},
        {6, 2, 72, "72"},
        {8, 2, 72, "1/6"},
        {9, 2, 127, "1/64"},
        {13, 2, 72, "1/4"},
        {13, 2, 64, "3/16"},
        {12, 9, 1, ""},
    };
    for (const auto& c : cases) {
        // The type must be set first, as the text call takes only id and value. For id 3, value
        // 100 then reads 100 - 64 = +36 under type 24, but plain 100 under type 12.
        host.SetParameter(0, c.type);
        EXPECT_EQ(param->getValueExpression(c.id, c.value), c.text)
            << "type " << c.type << " id " << c.id << " value " << c.value;
    }
}

// The slot's four descriptions are its own, whatever the type: names, ranges and defaults.
TEST(MultiEffectorParam, DescriptionsAreTheSlotsOwnWhateverTheType) {
    CadrixMultiEffector host;
    auto* param = host.getParameterIF();
    struct Row {
        const char* name;
        int32_t maximum, defaultValue;
    };
    const Row rows[] = {{"Type", 29, 0}, {"Switch", 1, 1}, {"Edit1", 127, 100}, {"Edit2", 127, 100}};
    for (int32_t type : {0, 9, 21, 29}) {
        host.SetParameter(0, type);
        for (int32_t id = 0; id < 4; ++id) {
            const auto* description = param->getParameterDescription(id);
            ASSERT_NE(description, nullptr);
            EXPECT_STREQ(description->name, rows[id].name) << "type " << type << " id " << id;
            EXPECT_EQ(description->minimum, 0);
            EXPECT_EQ(description->maximum, rows[id].maximum);
            EXPECT_EQ(description->defaultValue, rows[id].defaultValue) << "type " << type << " id " << id;
        }
    }
    // An unknown id yields a placeholder description, not a null pointer, and the name lookup
    // returns -1 even for a name in use.
    const auto* unknown = param->getParameterDescription(7);
    EXPECT_STREQ(unknown->name, "----");
    EXPECT_EQ(unknown->maximum, 0);
    EXPECT_EQ(param->getIdFromName("Type"), -1);
}
