#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "foundation/JsonReader.h"
#include "foundation/Value.h"

namespace {

std::string nested(size_t depth, char open = '[', char close = ']') {
    return std::string(depth, open) + std::string(depth, close);
}

TEST(JsonReader, RefusesDocumentsNestedPastTheLimitWithoutRecursing) {
    struct Case {
        const char* what;
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {"arrays at the limit", nested(fnd::kMaximumJsonDepth), true},
        {"arrays one past the limit", nested(fnd::kMaximumJsonDepth + 1), false},
        {"100,000 unclosed arrays", "{\"kernelData\":" + std::string(100000, '['), false},
        {"objects past the limit", std::string(100000, '{') + "\"a\":1" + std::string(100000, '}'), false},
        // Brackets inside strings, escaped quotes included, are text, not nesting.
        {"brackets in strings",
         "{\"a\":\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"}", true},
    };
    for (const Case& c : cases) {
        std::string error;
        const nlohmann::json json = fnd::readJson(c.text, &error);
        EXPECT_EQ(!json.is_discarded(), c.accepted) << c.what;
        if (!c.accepted) {
            EXPECT_EQ(error, "nested deeper than 64 levels") << c.what;
        }
    }
    std::string error;
    EXPECT_TRUE(fnd::readJson(std::string("{\"a\":"), &error).is_discarded());
    EXPECT_EQ(error, "not valid JSON");
}

TEST(JsonReader, ConversionsToValuesStopAtTheLimit) {
    // Built in memory, so the reader's limit does not apply; the conversion refuses.
    nlohmann::json deep = nlohmann::json::array();
    for (size_t i = 0; i < fnd::kMaximumJsonDepth; ++i)
        deep = nlohmann::json::array({std::move(deep)});
    EXPECT_THROW(fnd::Value::fromJson(deep), std::length_error);
    EXPECT_THROW(fnd::Value::fromTaggedJson(nlohmann::json{{"state", deep}}), std::length_error);

    const nlohmann::json fine = fnd::readJson(nested(fnd::kMaximumJsonDepth));
    ASSERT_FALSE(fine.is_discarded());
    EXPECT_EQ(fnd::Value::fromTaggedJson(fine).size(), 1u);
}

// A document of more values than any of ours holds is refused while it is read, for plain
// values and for empty arrays alike; one at the limit is read whole.
TEST(JsonReader, RefusesDocumentsOfMoreValuesThanTheLimit) {
    auto list = [](size_t count, const char* element) {
        std::string text = "{\"unknown\":[";
        for (size_t i = 0; i < count; ++i)
            text += (i ? std::string(",") : std::string()) + element;
        return text + "]}";
    };
    std::string error;
    EXPECT_TRUE(fnd::readJson(list(fnd::kMaximumJsonValues + 1, "0"), &error).is_discarded());
    EXPECT_NE(error.find("more than"), std::string::npos) << error;
    EXPECT_TRUE(fnd::readJson(list(fnd::kMaximumJsonValues + 1, "[]"), &error).is_discarded());
    // The outer object and array count too.
    const nlohmann::json fine = fnd::readJson(list(fnd::kMaximumJsonValues - 2, "0"));
    ASSERT_FALSE(fine.is_discarded());
    EXPECT_EQ(fine["unknown"].size(), fnd::kMaximumJsonValues - 2);
}

} // namespace
