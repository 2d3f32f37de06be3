#include "effects/CadrixMultiEffector.h"
#include "effects/MultiEffectorParam.h"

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
    const Case cases[] = {{0, 35, 29}, {0, -3, 0}, {1, 5, 1}, {2, 200, 127}, {3, -1, 0}, {2, 64, 64}};
    for (const auto& c : cases) {
        int32_t value = c.value;
        param->setParameter(c.id, value);
        EXPECT_EQ(value, c.stored) << "id " << c.id;
        EXPECT_EQ(param->getParameter(c.id), c.stored) << "id " << c.id;
    }
    int32_t value = 5;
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
        {12, 0, 21, "Vellox Drive"}, {12, 0, 0, "Bypass"}, {12, 0, 30, ""},    {12, 1, 1, "On"},
        {12, 1, 2, ""},              {24, 3, 100, "+36"},  {12, 3, 100, "100"}, {23, 3, 0, "-64"},
        {23, 2, 64, "+0"},           {24, 2, 100, "100"},  {6, 2, 72, "72"},    {8, 2, 72, "1/6"},
        {9, 2, 127, "1/64"},         {13, 2, 72, "1/4"},   {13, 2, 64, "3/16"}, {12, 9, 1, ""},
    };
    for (const auto& c : cases) {
        host.SetParameter(0, c.type);
        EXPECT_EQ(param->getValueExpression(c.id, c.value), c.text)
            << "type " << c.type << " id " << c.id << " value " << c.value;
    }
}

TEST(MultiEffectorParam, DescriptionsCarryTheCaptionsOfTheCurrentType) {
    CadrixMultiEffector host;
    auto* param = host.getParameterIF();
    struct Case {
        int32_t type;
        int32_t id;
        const char* name;
        int32_t maximum;
    };
    const Case cases[] = {
        {0, 2, "", 127},         {9, 2, "Freq", 127},        {9, 3, "Holdtime", 127}, {21, 2, "Tube Gain", 127},
        {21, 3, "", 127},        {29, 3, "Offset", 127},     {0, 0, "Effect Type", 29}, {0, 1, "Effect Switch", 1},
        {-4, 2, "", 127},
    };
    for (const auto& c : cases) {
        host.SetParameter(0, c.type);
        const auto* description = param->getParameterDescription(c.id);
        EXPECT_STREQ(description->name, c.name) << "type " << c.type << " id " << c.id;
        EXPECT_EQ(description->minimum, 0);
        EXPECT_EQ(description->maximum, c.maximum);
    }
    const auto* unknown = param->getParameterDescription(7);
    EXPECT_STREQ(unknown->name, "----");
    EXPECT_EQ(unknown->maximum, 0);
    EXPECT_EQ(param->getIdFromName("Type"), -1);
}
