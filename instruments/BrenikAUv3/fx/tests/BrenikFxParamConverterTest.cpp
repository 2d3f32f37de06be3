#include "fx/BrenikFxParamConverter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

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

namespace {

// One value of a layout as its bit pieces: "B<byte>.<high>-<low>[@<at>]" places bits high
// down to low of the byte from bit `at` of the value up; "S<byte>.<bit>/<k>" is the sign bit,
// bit k - 1 of a k-bit signed value. Pieces are separated by spaces.
int decodeValue(const std::string& spec, const unsigned char* bytes) {
    int value = 0, signBits = 0;
    std::istringstream pieces(spec);
    std::string piece;
    while (pieces >> piece) {
        int byte = 0, high = 0, low = 0, at = 0;
        if (piece[0] == 'S') {
            int k = 0;
            EXPECT_EQ(std::sscanf(piece.c_str(), "S%d.%d/%d", &byte, &high, &k), 3) << piece;
            value |= ((bytes[byte] >> high) & 1) << (k - 1);
            signBits = k;
            continue;
        }
        const int read = std::sscanf(piece.c_str(), "B%d.%d-%d@%d", &byte, &high, &low, &at);
        if (read == 2) { // a single bit: "B<byte>.<bit>[@<at>]"
            EXPECT_GE(std::sscanf(piece.c_str(), "B%d.%d@%d", &byte, &high, &at), 2) << piece;
            low = high;
        }
        value |= ((bytes[byte] >> low) & ((1 << (high - low + 1)) - 1)) << at;
    }
    if (signBits > 0 && (value & (1 << (signBits - 1))))
        value -= 1 << signBits;
    return value;
}

struct Layout {
    int firstCode, lastCode;
    std::array<const char*, 14> values; // E0..E13, nullptr for a value the layout leaves 0
};

constexpr const char* _ = nullptr;

const Layout kLayouts[] = {
    {3,
     11,
     {"B0.3-0 B6.7-5@4", "B0.7-4", "B1.3-0 S3.7/5", "B2.7-0 B7.5@8", "B5.7-4", "B4.6-0", "B3.6-0", "B5.3-0",
      "B1.7-4 S4.7/5", _, _, "B6.3-0 S6.4/5", "B7.3-0 S7.4/5", _}},
    {12,
     14,
     {"B0.6-0", "B1.3-0", "B2.3-0 S2.4/5", "B3.7-0", "B4.7-0", "B5.3-0 S5.4/5", "B6.3-0 S6.4/5", _, _, _, _,
      _, _, _}},
    {15, 16, {"B0.6-0", "B1.6-0", "B2.3-0", "B3.7-0", "B4.7-0", "B5.7-0", _, _, _, _, _, _, _, _}},
    {17,
     18,
     {"B0.3-0 B7.4-2@4", "B0.7-4", "B3.7-6 B5.1-0@2 S5.2/5", _, "B1.7-4", "B2.6-0 S2.7/8", "B6.7-0 B7.1-0@8",
      "B3.5-0", _, _, "B1.3-0", "B5.6-3 S5.7/5", _, "B4.6-0 S4.7/8"}},
    {19,
     19,
     {"B0.3-0", "B1.7-0 B2.1-0@8", "B3.6-0 S3.7/8", "B4.3-0", "B5.7-0 B6.1-0@8", "B7.6-0 S7.7/8", _, _, _, _,
      _, _, _, _}},
    {20,
     22,
     {"B0.3-0 B7.7-5@4", "B0.7-4", "B1.3-0 S2.5/5", _, "B1.7-4", "B2.3-0 S2.4/5", "B3.7-0 B6.5@8",
      "B4.7-0 B6.6@8", "B5.6-0 S5.7/8", "B6.3-0 S6.4/5", "B7.3-0 S7.4/5", _, _, _}},
    {23,
     25,
     {_, "B6.7", _, "B0.7-0 B4.7@8", "B1.7-0 B5.7@8", "B2.7-0", "B3.3-0", "B3.7-4 S7.7/5", "B4.6-0",
      "B5.5-0 S5.6/7", "B6.3-0 S6.4/5", "B7.3-0 S7.4/5", _, _}},
    {26,
     26,
     {_, "B6.7", "B0.7-0 B5.7@8", "B1.7-0 B7.7@8", "B2.7-0", "B4.7-4", "B7.3-0 S7.4/5", "B3.6-0", "B4.3-0",
      "B5.3-0 S5.4/5", "B6.6-0", _, _, _}},
    {27,
     29,
     {"B7.3-0 S7.4/5", "B1.7", _, "B0.7-0", "B1.6-0", "B2.7-0", "B3.3-0", "B4.6-0 S4.7/8", "B5.6-0 S5.7/8",
      "B6.3-0 S3.4/5", "B6.7-4 S3.5/5", _, _, _}},
    {30,
     30,
     {"B0.3-0", "B1.6-0", "B2.4-0", "B3.6-0", "B4.6-0", "B5.3-0 S5.4/5", "B6.3-0 S6.4/5", _, _, _, _, _, _,
      _}},
    {31,
     32,
     {"B0.3-0", "B2.7", "B1.7-0", "B2.6-0", "B0.7-4", "B3.3-0 S3.4/5", "B4.6-0", "B5.3-0 S5.4/5",
      "B6.3-0 S6.4/5", "B7.6-0", "B3.7-5 B4.7@3", "B5.7-5 B6.5@3 S6.6/5", _, _}},
    {33,
     34,
     {"B0.3-0 S0.4/5", "B1.7", "B1.6-0", "B2.7-0", "B5.7-4", "B3.3-0 S3.4/5", "B4.6-0", "B5.3-0",
      "B6.3-0 S6.4/5", "B7.6-0 S7.7/8", _, _, _, _}},
    {35,
     35,
     {"B6.3-0", "B6.4", "B5.7-4", _, "B4.7-4", "B4.3-0", "B3.7-0", "B2.7-0", "B1.7-0", "B0.7-0", _, _, _, _}},
    {36,
     37,
     {"B0.3-0", "B0.7-4", "B1.3-0 S1.4/5", "B2.7-0", "B3.3-0", "B3.7-4", "B4.3-0 S4.4/5", "B5.3-0 S5.4/5",
      "B6.3-0 S6.4/5", _, _, _, _, _}},
    {38,
     38,
     {"B6.5-0", "B0.3-0 S1.7/5", "B1.6-0", "B4.3-0", "B2.3-0 S3.7/5", "B5.3-0 S5.4/5", "B3.6-0", "B7.5-0",
      "B4.7-4 S5.5/5", _, _, _, _, _}},
    {39,
     40,
     {"B5.7-4 B6.6-5@4", "B0.7-0", "B1.6-0", "B2.6-0 S2.7/8", "B5.3-0 B7.7-5@4", "B3.7-0 B1.7@8", _, "B6.7",
      "B4.6-0 S4.7/8", "B6.3-0 S6.4/5", "B7.3-0 S7.4/5", _, _, _}},
    {41,
     42,
     {"B0.3-0", "B1.7-0 B2.1-0@8", "B3.6-0 S3.7/8", "B4.6-0", "B5.7-0 B2.3-2@8", "B6.6-0", "B7.6-0", _, _, _,
      _, _, _, _}},
    {43,
     44,
     {"B0.3-0", "B1.7-0 B2.1-0@8", "B3.6-0 S3.7/8", "B4.7-0", "B5.7-0", "B6.6-0", "B7.6-0 S7.7/8", _, _, _, _,
      _, _, _}},
    {45,
     46,
     {"B0.3-0", "B1.7-0 B2.1-0@8", "B3.6-0 S3.7/8", "B4.7-0", "B5.7-0", "B6.7-0", "B7.7-0", _, _, _, _, _, _,
      _}},
    {47,
     47,
     {"B0.3-0", "B1.7-0 B2.1-0@8", "B3.6-0 S3.7/8", "B4.6-0", "B5.7-0", "B6.6-0", "B7.6-0 S7.7/8", _, _, _, _,
      _, _, _}},
    {48,
     48,
     {"B0.3-0", "B1.7-0 B2.1-0@8", "B3.6-0 S3.7/8", _, "B6.3-0", "B6.7-4", "B4.7-0", "B5.7-0", _, _, _, _, _,
      _}},
    {49,
     49,
     {"B0.7-0", "B1.7-0", "B2.6-0 S2.7/8", "B3.7-0", "B4.7-0 B6.0@8", "B5.7-0 B7.0@8", _, _, _, _, _, _, _,
      _}},
    {50,
     50,
     {"B0.7-4", "B1.3-0", "B1.7-4 S4.5/5", "B2.3-0 S4.6/5", "B3.6-0", "B2.7-4", "B4.3-0 S4.4/5",
      "B5.7-0 B3.7@8", "B6.7-0 B4.7@8", "B7.7-0", _, _, _, _}},
    {51, 51, {"B1.4-0", "B2.6-0", "B3.6-0", "B4.6-0", "B5.6-0", "B6.6-0", _, _, _, _, _, _, _, _}},
    {52,
     55,
     {"B0.5-4", "B1.6-0", "B0.7-6", "B2.6-0", "B3.3-0", "B3.7-4", "B4.3-0 S4.4/5", _, _, _, _, _, _, _}},
    {56,
     57,
     {"B3.5-4", "B2.6-0", "B3.7-6", "B1.6-0", "B0.7-4", "B3.3-0", "B4.3-0 S2.7/5", "B4.7-4",
      "B5.7-0 B6.7@8 B7.7@9", "B6.6-0", "B7.6-0", _, _, _}},
};

} // namespace

// Every layout decodes every value from its pieces, on many blocks of mixed bits, in
// either slot.
TEST(BrenikFxParamConverterTest, EveryLayoutDecodesEachValueFromItsBits) {
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<unsigned char>(seed >> 16);
    };
    int layouts = 0;
    for (const Layout& layout : kLayouts) {
        for (int code = layout.firstCode; code <= layout.lastCode; ++code) {
            ++layouts;
            for (int trial = 0; trial < 64; ++trial) {
                for (int slot = 0; slot < 2; ++slot) {
                    Block b{};
                    for (unsigned char& byte : b)
                        byte = next();
                    if (trial == 0)
                        std::fill(b.begin() + 5, b.end(), 0xFF); // every bit set
                    BRENIK_FX_PARAM p;
                    BrenikFxParamConverter::UnpackEffectParams(b.data(), &p, slot, code);
                    const int32_t* values = slot == 0 ? p.fx1Values : p.fx2Values;
                    for (int k = 0; k < 14; ++k) {
                        const char* spec = layout.values[size_t(k)];
                        const int expected = spec ? decodeValue(spec, b.data() + 5 + 8 * slot) : 0;
                        ASSERT_EQ(values[k], expected) << "code " << code << " E" << k << " slot " << slot;
                    }
                }
            }
        }
    }
    EXPECT_EQ(layouts, 55); // codes 3..57: every type but "No Effect"
}
