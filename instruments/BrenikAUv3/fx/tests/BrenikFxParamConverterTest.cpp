#include "fx/BrenikFxParamConverter.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Block = std::array<unsigned char, 21>;

BRENIK_FX_PARAM unpack(Block b) {
    BRENIK_FX_PARAM p;
    std::fill(reinterpret_cast<int32_t*>(&p), reinterpret_cast<int32_t*>(&p) + 38, 0x5A5A);
    BrenikFxParamConverter::UnpackParams(b.data(), &p);
    return p;
}

} // namespace

TEST(BrenikFxParamConverterTest, TypeCodesFollowTheExtendedAndPairingRules) {
    const struct {
        unsigned char b0, b1, b5, b13;
        int fx1, fx2;
    } cases[] = {
        {56, 10, 0, 0, 56, 2}, // vocoder-delay in FX1 leaves FX2 without an effect
        {57, 10, 0, 0, 57, 2},
        {60, 10, 0, 0, 60, 2},         // FX1 without a type
        {3, 56, 0, 0, 3, 2},           // FX2 may not hold a vocoder-delay
        {2, 2, 0x03, 0x05, 2, 2},      // flag clear: code 2 stays "No Effect"
        {2, 0x82, 0x03, 0x05, 52, 54}, // flag set: 49 + low nibble
        {2, 0x82, 0x07, 0x00, 56, 2},  // nibble 7 reaches code 56, which empties FX2
        {2, 0x82, 0x00, 0x01, 2, 50},  // nibble 0 keeps code 2
        {0x80 | 15, 0x40 | 17, 0, 0, 15, 17},
    };
    for (const auto& c : cases) {
        Block b{};
        b[0] = c.b0;
        b[1] = c.b1;
        b[5] = c.b5;
        b[13] = c.b13;
        const BRENIK_FX_PARAM p = unpack(b);
        EXPECT_EQ(p.fx1Code, c.fx1) << int(c.b0) << " " << int(c.b1);
        EXPECT_EQ(p.fx2Code, c.fx2) << int(c.b0) << " " << int(c.b1);
    }
}

TEST(BrenikFxParamConverterTest, HeaderFieldsAndSignedMixAmounts) {
    Block b{};
    b[0] = 0x80 | 0x40 | 3; // series, Mix3 amount sign, FX1 code 3
    b[1] = 0x00 | 2;
    b[2] = 0xB6; // Mix4 level 11, Mix3 level 6
    b[3] = 0x9C; // Mix4 source 9, Mix3 source 12
    b[4] = 0x8F; // Mix4 amount bits 8, Mix3 bits 15
    const BRENIK_FX_PARAM p = unpack(b);
    EXPECT_EQ(p.routing, 1);
    EXPECT_EQ(p.extendedType, 0);
    EXPECT_EQ(p.mix3Level, 6);
    EXPECT_EQ(p.mix4Level, 11);
    EXPECT_EQ(p.mix3DModSrc, 12);
    EXPECT_EQ(p.mix4DModSrc, 9);
    EXPECT_EQ(p.mix3DModAmount, -1);
    EXPECT_EQ(p.mix4DModAmount, 8);
    b[1] |= 0x40;
    b[4] = 0x00;
    EXPECT_EQ(unpack(b).mix4DModAmount, -16);
}

TEST(BrenikFxParamConverterTest, ParameterLayoutsOfTheBuiltFamilies) {
    // Reverb codes 3..11: E2 is 5-bit signed with its sign in B3.7.
    Block b{};
    b[0] = 3;
    b[13] = 0x80; // FX2 B0 (code 2: no layout)
    b[5 + 3] = 0x80;
    b[5 + 1] = 0x00;
    BRENIK_FX_PARAM p = unpack(b);
    EXPECT_EQ(p.fx1Values[2], -16);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(p.fx2Values[i], 0) << i;

    // Reverb E0 = B0.3-0 with B6.7-5 at 4, E3 = B2 with B7.5 at 8.
    b = {};
    b[0] = 11;
    b[5 + 0] = 0x0A;
    b[5 + 6] = 0xE0;
    b[5 + 2] = 0x34;
    b[5 + 7] = 0x20;
    p = unpack(b);
    EXPECT_EQ(p.fx1Values[0], 0x7A);
    EXPECT_EQ(p.fx1Values[3], 0x134);
    EXPECT_EQ(p.fx1Values[11], 0);

    // Code 19 (Dual Mono Delay): E1 is 10 bits from B1 and B2.1-0; E2 8-bit signed.
    b = {};
    b[0] = 19;
    b[5 + 1] = 0xFF;
    b[5 + 2] = 0x03;
    b[5 + 3] = 0xFF; // 0x7F with the sign bit: -1
    b[5 + 7] = 0x81;
    p = unpack(b);
    EXPECT_EQ(p.fx1Values[1], 1023);
    EXPECT_EQ(p.fx1Values[2], -1);
    EXPECT_EQ(p.fx1Values[5], 1 - 128);

    // A code without a layout gives 14 zeros, whatever the bytes hold.
    b.fill(0xFF);
    b[0] = 60;
    b[1] = 2;
    p = unpack(b);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(p.fx1Values[i], 0) << i;
    BrenikFxParamConverter::UnpackEffectParams(b.data(), &p, 0, 1);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(p.fx1Values[i], 0) << i;
}
