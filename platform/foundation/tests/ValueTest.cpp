/*
 * Exercises Value, the variant type behind settings and saved state, and Data, its byte buffer.
 * The Value tests go from reading and converting single kinds, through building nested
 * dictionaries, to JSON round trips and the two notions of equality. Plain JSON turns bytes into
 * base64 text, while the tagged form marks them so that they come back as data. The Data tests
 * cover base64 and file access.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "foundation/Data.h"
#include "foundation/JsonReader.h"
#include "foundation/JsonWriter.h"
#include "foundation/Value.h"

using fnd::Data;
using fnd::Value;

TEST(Value, KeepsEachKindAndConvertsLeniently) {
    const Value dictionary = Value::Dictionary{{"flag", true},   {"count", 42},      {"gain", 0.25f},
                                               {"name", "Init"}, {"digits", " 17 "}, {"nothing", nullptr}};
    EXPECT_TRUE(dictionary["flag"].isBool());
    EXPECT_TRUE(dictionary["count"].isInt());
    EXPECT_TRUE(dictionary["gain"].isNumber());
    EXPECT_TRUE(dictionary["name"].isString());
    EXPECT_TRUE(dictionary["nothing"].isNull());
    // A stored null and an absent key both read as null, so only contains tells them apart.
    EXPECT_TRUE(dictionary.contains("nothing"));
    EXPECT_FALSE(dictionary.contains("missing"));
    EXPECT_TRUE(dictionary["missing"].isNull());

    EXPECT_EQ(dictionary["count"].asDouble(), 42.0);
    EXPECT_EQ(dictionary["gain"].asFloat(), 0.25f);
    // Text converts to a number even with spaces around the digits.
    EXPECT_EQ(dictionary["digits"].asInt(), 17);
    EXPECT_EQ(dictionary["count"].asString(), "42");
    // Text that is not a number yields the caller's fallback.
    EXPECT_EQ(dictionary["name"].asInt(-1), -1);
    EXPECT_EQ(Value(3.9).asInt(), 3);
    // A double beyond the int64 range is clamped to its limit, whereas 3.9 above is simply
    // truncated.
    EXPECT_EQ(Value(1e300).asInt(), INT64_MAX);
    EXPECT_TRUE(Value("YES").asBool());
    // "0" is recognised as false, so the fallback of true is not used.
    EXPECT_FALSE(Value("0").asBool(true));
    EXPECT_TRUE(dictionary["name"].asArray().empty());
    EXPECT_TRUE(Value(7).asDictionary().empty());
}

TEST(Value, MutatingIndexBuildsNestedDictionaries) {
    // A default Value is null; indexing it with a key for writing turns it into a dictionary, and
    // the second index does the same one level down.
    Value root;
    root["program"]["name"] = "Bright";
    root["program"]["bank"] = 2u;
    EXPECT_EQ(root["program"]["name"].asString(), "Bright");
    EXPECT_EQ(root.size(), 1u);
    // The bank was stored from an unsigned 2 and compares equal to a plain int 2, so the
    // signedness of the source type is not kept.
    EXPECT_EQ(root,
              Value(Value::Dictionary{{"program", Value::Dictionary{{"name", "Bright"}, {"bank", 2}}}}));
    EXPECT_NE(root, Value(Value::Dictionary{}));
}

TEST(Value, JsonRoundTripKeepsStructureAndTypes) {
    const Value original =
        Value::Dictionary{{"array", Value::Array{1, -2.5, "three", false, nullptr}},
                          {"nested", Value::Dictionary{{"big", int64_t(1) << 60}, {"empty", Value::Array{}}}},
                          {"text", "h\xC3\xA9llo"}};
    EXPECT_EQ(Value::fromJson(original.toJson()), original);

    // The first number is 2^64 - 1, which does not fit in int64 and therefore becomes a double.
    const auto parsed = nlohmann::json::parse(R"({"u":18446744073709551615,"i":-3,"f":1.5})");
    const Value value = Value::fromJson(parsed);
    EXPECT_TRUE(value["u"].isDouble()); // beyond int64
    EXPECT_TRUE(value["i"].isInt());
    EXPECT_EQ(value["f"].asDouble(), 1.5);
}

// Host state as it is saved and restored: whole reals are written as integers and read
// back as Int, so the round trip keeps every number by value and a consumer asking for a
// double reads the same double.
TEST(Value, TextRoundTripKeepsNumbersByValue) {
    // The inputs cover a whole real, negative zero, an exponent, an underflowing number, integers
    // at 2^63 and 2^64, and tagged bytes.
    for (const char* text : {"[1.0]", "-0.0", "[2.50,1e2,1e-400,0.1]", R"({"a":{"b":[-9007199254740991.0]}})",
                             "18446744073709551616", "9223372036854775808", R"({"$data":"AAEC/w=="})"}) {
        const Value value = Value::fromTaggedJson(fnd::readJson(std::string_view(text)));
        // The second pass goes through text, where 1.0 may return as the integer 1; isEqualByValue
        // accepts that, while operator== is not asked to.
        const Value again = Value::fromTaggedJson(fnd::readJson(fnd::writeJson(value.toTaggedJson())));
        EXPECT_TRUE(again.isEqualByValue(value)) << text;
        EXPECT_TRUE(value.isEqualByValue(again)) << text;
    }
    const Value one = Value::fromJson(fnd::readJson(fnd::writeJson(Value(Value::Array{1.0, 0.5}).toJson())));
    EXPECT_EQ(one.at(0).asDouble(), 1.0);
    EXPECT_EQ(one.at(0).asFloat(), 1.0f);
    EXPECT_EQ(one.at(1).asDouble(), 0.5);
}

TEST(Value, EqualByValueKeepsEverythingButTheNumberKind) {
    // INT64_MAX against 2^63 is the delicate pair: converting INT64_MAX to double rounds it up to
    // 2^63, so a comparison made in double would wrongly call them equal. 2^62 is exact in both
    // kinds and does match. Booleans, nulls and strings do not count as numbers.
    const struct {
        Value a, b;
        bool equal;
    } cases[] = {
        {1, 1.0, true},
        {0, -0.0, true},
        {int64_t(1) << 62, double(int64_t(1) << 62), true},
        {INT64_MAX, 9223372036854775808.0, false},
        {1, 1.5, false},
        {1, true, false},
        {0, nullptr, false},
        {1, "1", false},
        {Value::Array{1, 2.0}, Value::Array{1.0, 2}, true},
        {Value::Array{1}, Value::Array{1, 1}, false},
        {Value::Dictionary{{"a", 3}}, Value::Dictionary{{"a", 3.0}}, true},
        {Value::Dictionary{{"a", 3}}, Value::Dictionary{{"b", 3}}, false},
        {Value::Dictionary{{"a", 3}}, Value::Array{3}, false},
    };
    for (const auto& c : cases) {
        // Each pair is compared in both directions, because the integer may stand on either side.
        EXPECT_EQ(c.a.isEqualByValue(c.b), c.equal) << c.a.toJson().dump() << " " << c.b.toJson().dump();
        EXPECT_EQ(c.b.isEqualByValue(c.a), c.equal) << c.b.toJson().dump() << " " << c.a.toJson().dump();
    }
}

TEST(Value, DataBecomesBase64InJson) {
    const Value value = Data(std::vector<uint8_t>{0, 1, 2, 0xFF});
    // toJson gives a bare string with no tag, so a reader of this form cannot tell bytes from
    // text.
    EXPECT_EQ(value.toJson(), nlohmann::json("AAEC/w=="));
}

TEST(Data, Base64RoundTripsEveryTailLength) {
    // Base64 works on groups of three bytes: one left over gives two padding signs, two give one,
    // and none gives no padding. The empty input must still decode to a present, empty result.
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}};
    for (const auto& c : cases) {
        EXPECT_EQ(Data::fromString(c.bytes).base64(), c.text);
        ASSERT_TRUE(Data::fromBase64(c.text));
        EXPECT_EQ(Data::fromBase64(c.text)->toString(), c.bytes);
    }
    EXPECT_FALSE(Data::fromBase64("Zm9v!"));
    // One character carries only six bits, too few for a byte.
    EXPECT_FALSE(Data::fromBase64("Z"));
}

TEST(Data, WritesAtomicallyAndReadsBack) {
    TempDir dir;
    const std::string path = dir / "blob.bin";
    // The zero bytes show that the length is kept and that nothing treats the content as a C
    // string.
    const Data data(std::vector<uint8_t>{1, 0, 2, 0, 3});
    ASSERT_TRUE(data.writeToFile(path));
    ASSERT_TRUE(Data::fromFile(path));
    EXPECT_EQ(*Data::fromFile(path), data);
    // Overwriting leaves no temporary file behind.
    ASSERT_TRUE(Data::fromString("x").writeToFile(path));
    EXPECT_EQ(Data::fromFile(path)->toString(), "x");
    // Counts the entries in the folder; only blob.bin may remain.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    EXPECT_FALSE(Data::fromFile(dir / "missing"));
    EXPECT_FALSE(Data::fromFile(dir.path())); // a folder is not a file
    // Writing does not create missing parent folders, it reports failure.
    EXPECT_FALSE(data.writeToFile(dir / "no/such/folder/file"));
}
