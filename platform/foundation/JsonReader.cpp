/*
 * Parses JSON within fixed limits on depth and number of values. The text is first scanned for
 * nesting, then parsed with a callback that counts values, and each failure ends in a discarded
 * value with a reason.
 */
#include "foundation/JsonReader.h"

#include <algorithm>

namespace fnd {

// Bracket kinds are not matched and surplus closing ones are ignored; the parser judges validity.
// The text [{"a":"]"}] gives 2, as the bracket in the string does not count.
size_t jsonNestingDepth(std::string_view text, size_t limit) {
    size_t depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit)
                return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

nlohmann::json readJson(std::string_view text, std::string* error) {
    if (jsonNestingDepth(text) > kMaximumJsonDepth) {
        if (error)
            *error = "nested deeper than " + std::to_string(kMaximumJsonDepth) + " levels";
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    // Values are counted as they are parsed, and parsing stops past the limit, so a document
    // of millions of small values costs neither the memory nor the time of building them.
    struct TooMany {};
    size_t values = 0;
    const auto count = [&values](int, nlohmann::json::parse_event_t event, nlohmann::json&) {
        // Containers count when they close and keys do not count: [1,2] makes three values.
        if ((event == nlohmann::json::parse_event_t::value || event == nlohmann::json::parse_event_t::array_end ||
             event == nlohmann::json::parse_event_t::object_end) &&
            ++values > kMaximumJsonValues)
            throw TooMany{};
        return true;
    };
    nlohmann::json json;
    try {
        // The last argument turns syntax errors into a discarded result, but TooMany still passes
        // through the parser to the handler below.
        json = nlohmann::json::parse(text.begin(), text.end(), count, false);
    } catch (const TooMany&) {
        if (error)
            *error = "made of more than " + std::to_string(kMaximumJsonValues) + " values";
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    if (json.is_discarded() && error)
        *error = "not valid JSON";
    return json;
}

nlohmann::json readJson(std::span<const uint8_t> bytes, std::string* error) {
    return readJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

} // namespace fnd
