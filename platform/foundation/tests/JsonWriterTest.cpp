/*
 * Pins the exact text that writeJson produces and checks that it parses back to the same value.
 * Key order, number format and escapes are compared byte for byte, so a change to them fails here
 * even when the output is still valid JSON.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/JsonWriter.h"

using nlohmann::json;

TEST(JsonWriter, WritesProgramStateExampleByteForByte) {
    json state;
    state["program_param"] = {{"name", "Init Program"}, {"number", 3}, {"bank", 1}};
    state["param"] = {{"0", double(0.5f)}, {"1", double(1.0f)}};
    state["id_param"] = {{"0", "0"}, {"1", "0"}};
    state["cc_map"] = json::object();
    state["pitch_bend"] = nullptr;
    EXPECT_EQ(fnd::writeJson(state),
              R"({"cc_map":{},"id_param":{"0":"0","1":"0"},"param":{"0":0.5,"1":1},"pitch_bend":null,)"
              R"("program_param":{"bank":1,"name":"Init Program","number":3}})");
}

TEST(JsonWriter, FormatsNumbers) {
    // Fractions carry up to 17 significant digits, enough to read a double back exactly, with
    // trailing zeros dropped: 0.1 needs all 17, 0.25 stays short. Negative zero loses its sign,
    // and NaN and infinity, which JSON cannot express, become null. The largest uint64 keeps its
    // last digit, which a detour through double would round to 18446744073709551616.
    const struct {
        json value;
        const char* text;
    } cases[] = {
        {json(1.0), "1"},
        {json(-0.0), "0"},
        {json(0.25), "0.25"},
        {json(double(0.1f)), "0.10000000149011612"},
        {json(0.1), "0.10000000000000001"},
        {json(1e300), "1.0000000000000001e+300"},
        {json(9007199254740992.0), "9007199254740992"},
        {json(-12345678.0), "-12345678"},
        {json(std::numeric_limits<double>::quiet_NaN()), "null"},
        {json(INFINITY), "null"},
        {json(int64_t(-9000000000000000000)), "-9000000000000000000"},
        {json(uint64_t(18446744073709551615u)), "18446744073709551615"},
        {json(true), "true"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fnd::writeJson(c.value), c.text) << c.text;
}

TEST(JsonWriter, SortsKeysByBytesAtEveryLevel) {
    json object;
    // The keys are strings, so 10 to 19 land between 1 and 2, unlike in numeric order.
    for (int i = 0; i < 21; ++i)
        object["param"][std::to_string(i)] = i;
    object["\xC3\xA9"] = 1; // UTF-8 sorts after ASCII
    object["Z"] = json::array({json{{"b", 1}, {"a", 2}}});
    EXPECT_EQ(fnd::writeJson(object),
              R"({"Z":[{"a":2,"b":1}],"param":{"0":0,"1":1,"10":10,"11":11,"12":12,"13":13,"14":14,)"
              R"("15":15,"16":16,"17":17,"18":18,"19":19,"2":2,"20":20,"3":3,"4":4,"5":5,"6":6,"7":7,)"
              R"("8":8,"9":9},"é":1})");
}

TEST(JsonWriter, EscapesStringsAndReadsBack) {
    // The NUL is added as a char because a string built from a literal would stop at it; the text
    // behind it must survive.
    const std::string text = std::string("q\"b\\s/n\nt\tc\x01\x1f"
                                         "\xE2\x82\xAC") +
                             '\0' + "end";
    const std::string written = fnd::writeJson(json(text));
    EXPECT_EQ(written, "\"q\\\"b\\\\s/n\\nt\\tc\\u0001\\u001f\xE2\x82\xAC\\u0000end\"");
    EXPECT_EQ(json::parse(written).get<std::string>(), text);
}

TEST(JsonWriter, OutputParsesBackToTheSameDocument) {
    const json document =
        json::parse(R"({"a":[1,2.5,-3e-7,"x",null,true,{"k":[]}],"b":{"c":{"d":0.3333333333333333}}})");
    // Compares documents, not text, because a number such as -3e-7 may be spelled differently.
    EXPECT_EQ(json::parse(fnd::writeJson(document)), document);
}
