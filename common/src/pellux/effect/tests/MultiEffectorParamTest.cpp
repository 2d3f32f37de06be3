/*
 * Checks the parameter interface of a slot: the range of its ids, the texts of values and the
 * names of parameters. Id 0 is the effect type, id 1 the switch and ids 2 to 11 the edit values,
 * whose texts and names depend on the type last set through id 0. No audio block is processed
 * here, so that type counts as soon as it is requested.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pellux/effect/MultiEffector.h"
#include "pellux/effect/MultiEffectorParam.h"

using velmar::pellux::effect::MultiEffector;
using velmar::pellux::effect::MultiEffectorParam;

TEST(MultiEffectorParam, ClampsValuesIntoTheirRangesAndWritesThemBack) {
    MultiEffector slot(63);
    MultiEffectorParam* p = slot.getParameterIF();
    EXPECT_EQ(p->getNumParameter(), 12);
    // setParameter takes its value by reference and puts the clamped one back, so the caller needs
    // a variable: 60 becomes 45, -3 becomes 0 and 7 becomes 1.
    int type = 60;
    p->setParameter(0, type);
    EXPECT_EQ(type, 45);
    EXPECT_EQ(p->getParameter(0), 45);
    int edit = -3;
    p->setParameter(2, edit);
    EXPECT_EQ(edit, 0);
    EXPECT_EQ(p->getParameter(2), 0);
    int sw = 7;
    p->setParameter(1, sw);
    EXPECT_EQ(sw, 1);
    EXPECT_EQ(p->getParameter(12), 0);
    EXPECT_EQ(p->getIdFromName("Type"), -1);
}

TEST(MultiEffectorParam, TypeTextsMarkTheTypesTheSlotDidNotBuild) {
    MultiEffector full(63), amp(16);
    auto* f = full.getParameterIF();
    auto* a = amp.getParameterIF();
    EXPECT_EQ(a->getValueExpression(0, 5), "EP Red Comp (unavailable)");
    EXPECT_EQ(a->getValueExpression(0, 2), "EP Effect (unavailable)");
    EXPECT_EQ(f->getValueExpression(0, 2), "EP Effect");
    EXPECT_EQ(f->getValueExpression(0, 5), "EP Red Comp");
    EXPECT_EQ(a->getValueExpression(0, 36), "DI/Driver");
    EXPECT_EQ(f->getValueExpression(0, 0), "Bypass");
    EXPECT_EQ(a->getValueExpression(0, 0), "Bypass");
    EXPECT_EQ(f->getValueExpression(0, 40), "Reserved 6 (unavailable)");
    EXPECT_EQ(f->getValueExpression(0, 46), "");
    EXPECT_EQ(f->getValueExpression(1, 0), "Off");
    EXPECT_EQ(f->getValueExpression(1, 1), "On");
    EXPECT_EQ(f->getValueExpression(1, 2), "");
    EXPECT_EQ(f->getValueExpression(12, 2), "");
}

TEST(MultiEffectorParam, EditTextsFollowTheRequestedType) {
    MultiEffector slot(63);
    auto* p = slot.getParameterIF();
    struct Case {
        int type, id, value;
        const char* text;
    };
    // The value to describe is passed in and need not be the stored one. Signed texts are the
    // value minus 64. Frequencies follow 100 x 100^(value / 127), so 64 gives 1018. Gains are
    // (value - 64) / 4 dB, so 127 gives 15.75, shown as 15.8.
    const Case cases[] = {
        {2, 2, 31, "Tine I (31)"}, {2, 2, 32, "Tine II (32)"}, {2, 2, 96, "Reed (96)"}, {2, 5, 40, "Reed (40)"},
        {2, 5, 10, "OFF (10)"},    {2, 5, 100, "Tine (100)"},  {6, 2, 64, "+0"},        {6, 2, 0, "-64"},
        {6, 3, 127, "+63"},        {7, 3, 70, "+6"},           {7, 2, 70, "70"},        {45, 2, 0, "100"},
        {45, 2, 64, "1018"},       {45, 2, 127, "10000"},      {1, 2, 0, "-16.0"},      {1, 4, 127, "15.8"},
        {1, 5, 64, "1018"},        {25, 2, 12, "12"},          {16, 3, -5, "-5"},       {0, 11, 100, "100"},
    };
    for (const Case& c : cases) {
        int type = c.type;
        p->setParameter(0, type);
        EXPECT_EQ(p->getValueExpression(c.id, c.value), c.text) << c.type << " " << c.id << " " << c.value;
    }
}

TEST(MultiEffectorParam, NamesComeFromTheCatalogueOfTheRequestedType) {
    MultiEffector slot(63);
    auto* p = slot.getParameterIF();
    // Returns a std::string so that the checks compare text and not pointers.
    auto nameOf = [&](int type, int id) {
        p->setParameter(0, type);
        return std::string(p->getParameterDescription(id)->name);
    };
    EXPECT_EQ(nameOf(0, 0), "Effect Type");
    EXPECT_EQ(nameOf(0, 1), "Effect Switch");
    EXPECT_EQ(nameOf(0, 2), "");
    EXPECT_EQ(nameOf(0, 3), "");
    // The numbered names count id 2 as 1, so id 4 is Edit3 and id 11 is Edit10.
    EXPECT_EQ(nameOf(0, 4), "Edit3");
    EXPECT_EQ(nameOf(0, 11), "Edit10");
    EXPECT_EQ(nameOf(16, 2), "Tube Gain");
    EXPECT_EQ(nameOf(16, 3), "");
    EXPECT_EQ(nameOf(16, 4), "Edit3");
    EXPECT_EQ(nameOf(17, 11), "Cab On/Off");
    EXPECT_EQ(nameOf(3, 9), "RS Speed");
    EXPECT_EQ(nameOf(40, 3), "Param2");

    const auto* d = p->getParameterDescription(5);
    EXPECT_EQ(d->minimum, 0);
    EXPECT_EQ(d->maximum, 127);
    EXPECT_EQ(d->defaultValue, 100);
    d = p->getParameterDescription(0);
    EXPECT_EQ(d->maximum, 45);
    EXPECT_EQ(d->defaultValue, 0);
    d = p->getParameterDescription(1);
    EXPECT_EQ(d->maximum, 1);
    EXPECT_EQ(d->defaultValue, 1);
    d = p->getParameterDescription(12);
    EXPECT_STREQ(d->name, "----");
    EXPECT_EQ(d->minimum, 0);
    EXPECT_EQ(d->maximum, 0);

    // Into the caller's buffer, and a long name is cut to 31 characters.
    char buffer[MultiEffectorParam::kNameLength];
    const auto described = p->describe(2, buffer);
    // This compares addresses: the name must point into the buffer that the caller passed.
    EXPECT_EQ(described.name, buffer);
    char small[40];
    MultiEffectorParam::ParameterName(2, 0, small, 6);
    EXPECT_STREQ(small, "Effec");
    char cut[MultiEffectorParam::kNameLength];
    // With the buffer full of x, a missing terminator cannot be hidden by a zero that happened to
    // be there.
    std::memset(cut, 'x', sizeof cut);
    MultiEffectorParam::ParameterName(3, 2, cut, sizeof cut);
    EXPECT_LT(std::strlen(cut), MultiEffectorParam::kNameLength);
}
