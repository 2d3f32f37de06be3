/*
 * Implements the conversions, container access, comparison and JSON exchange of a variant-based
 * value. Each operation switches on the type held; lenient reads return a fallback on a mismatch,
 * while views and lookups return references to shared empty objects. Both JSON readers recurse
 * with a depth count that starts at 0 and grows on entering an array or object. The tagged pair
 * handles containers itself, so that data at any level keeps its tag, and leaves plain scalars to
 * the untagged pair.
 */
#include "foundation/Value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "foundation/JsonReader.h"

namespace fnd {

namespace {

// The typed views return references, so a mismatch needs an object that outlives the call; these
// three serve every such case.
const Data kEmptyData;
const Value::Array kEmptyArray;
const Value::Dictionary kEmptyDictionary;

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\n\r");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\n\r");
    return s.substr(first, last - first + 1);
}

// Only letters of a are folded, and only ASCII ones, so b must be given in lower case. The final
// test requires both strings to end together: "YES" matches "yes", but "ye" and "yess" do not.
bool equalsIgnoringCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != b[i])
            return false;
    }
    return i == a.size() && b[i] == 0;
}

// A real number as text, reading back to the same double.
std::string shortestText(double d) {
    // Without a precision, to_chars picks the shortest text that reads back exactly, at most 24
    // characters for a double, so the buffer cannot run out. 0.1 gives "0.1" and 1.0 gives "1".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
    return std::string(buffer, result.ptr);
}

// Casting a double that is NaN or outside int64 is undefined behaviour, so those cases are settled
// before the cast. Within range the fraction is dropped towards zero: -2.7 gives -2.
int64_t clampToInt64(double d, int64_t fallback) {
    if (std::isnan(d))
        return fallback;
    // As a double this literal rounds up to 2^63, one more than int64 can hold, so equality must
    // clamp as well.
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<int64_t>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

} // namespace

const Value& Value::null() {
    static const Value value;
    return value;
}

bool Value::asBool(bool fallback) const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(v_);
    case Type::Int:
        return std::get<int64_t>(v_) != 0;
    case Type::Double:
        return std::get<double>(v_) != 0.0;
    case Type::String: {
        const std::string s = trimmed(std::get<std::string>(v_));
        if (equalsIgnoringCase(s, "yes") || equalsIgnoringCase(s, "true"))
            return true;
        if (equalsIgnoringCase(s, "no") || equalsIgnoringCase(s, "false"))
            return false;
        char* end = nullptr;
        const double d = std::strtod(s.c_str(), &end);
        // strtod leaves end at the start when it finds no number. Text after a number is ignored,
        // so "0.0" is false and "12abc" is true, while "maybe" gives the fallback.
        if (end == s.c_str())
            return fallback;
        return d != 0.0;
    }
    default:
        return fallback;
    }
}

int64_t Value::asInt(int64_t fallback) const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(v_) ? 1 : 0;
    case Type::Int:
        return std::get<int64_t>(v_);
    case Type::Double:
        return clampToInt64(std::get<double>(v_), fallback);
    case Type::String: {
        const std::string s = trimmed(std::get<std::string>(v_));
        int64_t i = 0;
        // Whole integers are parsed directly because a double would lose digits:
        // "9007199254740993" would come back ending in 2. Text that is not entirely an integer, or
        // is too large, goes on to strtod, so "12.9" gives 12 and "9223372036854775808" is clamped
        // to the int64 maximum.
        const auto result = std::from_chars(s.data(), s.data() + s.size(), i);
        if (result.ec == std::errc() && result.ptr == s.data() + s.size())
            return i;
        char* end = nullptr;
        const double d = std::strtod(s.c_str(), &end);
        if (end == s.c_str())
            return fallback;
        return clampToInt64(d, fallback);
    }
    default:
        return fallback;
    }
}

double Value::asDouble(double fallback) const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(v_) ? 1.0 : 0.0;
    case Type::Int:
        return static_cast<double>(std::get<int64_t>(v_));
    case Type::Double:
        return std::get<double>(v_);
    case Type::String: {
        const std::string s = trimmed(std::get<std::string>(v_));
        char* end = nullptr;
        const double d = std::strtod(s.c_str(), &end);
        return end == s.c_str() ? fallback : d;
    }
    default:
        return fallback;
    }
}

std::string Value::asString(const std::string& fallback) const {
    switch (type()) {
    case Type::String:
        return std::get<std::string>(v_);
    case Type::Bool:
        return std::get<bool>(v_) ? "1" : "0";
    case Type::Int:
        return std::to_string(std::get<int64_t>(v_));
    case Type::Double:
        return shortestText(std::get<double>(v_));
    default:
        return fallback;
    }
}

const Data& Value::asData() const {
    return isData() ? std::get<Data>(v_) : kEmptyData;
}

const Value::Array& Value::asArray() const {
    return isArray() ? std::get<Array>(v_) : kEmptyArray;
}

const Value::Dictionary& Value::asDictionary() const {
    return isDictionary() ? std::get<Dictionary>(v_) : kEmptyDictionary;
}

Value::Array& Value::mutableArray() {
    // Whatever the value held before is discarded here; an existing array is kept, so callers can
    // append to it.
    if (!isArray())
        v_ = Array{};
    return std::get<Array>(v_);
}

Value::Dictionary& Value::mutableDictionary() {
    if (!isDictionary())
        v_ = Dictionary{};
    return std::get<Dictionary>(v_);
}

Value& Value::operator[](const std::string& key) {
    // A new key starts as null, and null turns into a dictionary on the next access, so
    // v["a"]["b"] = 1 builds both levels from an empty value.
    return mutableDictionary()[key];
}

const Value& Value::operator[](const std::string& key) const {
    if (!isDictionary())
        return null();
    const auto& dictionary = std::get<Dictionary>(v_);
    // Looked up with find because the map's own operator[] would insert the key, which a const
    // read must not do.
    const auto it = dictionary.find(key);
    return it == dictionary.end() ? null() : it->second;
}

bool Value::contains(const std::string& key) const {
    return isDictionary() && std::get<Dictionary>(v_).count(key) != 0;
}

const Value& Value::at(size_t index) const {
    if (!isArray())
        return null();
    const auto& array = std::get<Array>(v_);
    return index < array.size() ? array[index] : null();
}

namespace {

// An integer and a real hold the same number: the real is whole, within int64, and equal.
bool sameNumber(int64_t i, double d) {
    // The range is tested first so that the cast is defined; NaN fails it too. The upper bound is
    // strict because 2^63 does not fit. The comparison is made as integers: turning i into a
    // double could round it, and 9007199254740993 would then wrongly equal 9007199254740992.0.
    return d >= -9223372036854775808.0 && d < 9223372036854775808.0 && std::trunc(d) == d &&
           static_cast<int64_t>(d) == i;
}

} // namespace

bool Value::isEqualByValue(const Value& other) const {
    const Type a = type(), b = other.type();
    // Mixed numbers must be handled before the type check below, which would call them different.
    // Bool has no such case, so true and 1 are unequal.
    if (a == Type::Int && b == Type::Double)
        return sameNumber(std::get<int64_t>(v_), std::get<double>(other.v_));
    if (a == Type::Double && b == Type::Int)
        return sameNumber(std::get<int64_t>(other.v_), std::get<double>(v_));
    if (a != b)
        return false;
    if (a == Type::Array) {
        const auto& x = std::get<Array>(v_);
        const auto& y = std::get<Array>(other.v_);
        // Given both end iterators, std::equal also rejects different lengths. The recursion
        // carries the numeric rule into nested elements, which operator== would compare by exact
        // type.
        return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                          [](const Value& p, const Value& q) { return p.isEqualByValue(q); });
    }
    if (a == Type::Dictionary) {
        const auto& x = std::get<Dictionary>(v_);
        const auto& y = std::get<Dictionary>(other.v_);
        // Both maps iterate in key order, so equal dictionaries meet pair by pair however they
        // were filled.
        return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const auto& p, const auto& q) {
            return p.first == q.first && p.second.isEqualByValue(q.second);
        });
    }
    // Same type and no container: two doubles follow ordinary comparison here, so NaN differs even
    // from itself.
    return *this == other;
}

size_t Value::size() const {
    if (isArray())
        return std::get<Array>(v_).size();
    if (isDictionary())
        return std::get<Dictionary>(v_).size();
    return 0;
}

nlohmann::json Value::toJson() const {
    switch (type()) {
    case Type::Null:
        return nullptr;
    case Type::Bool:
        return std::get<bool>(v_);
    case Type::Int:
        return std::get<int64_t>(v_);
    case Type::Double:
        return std::get<double>(v_);
    case Type::String:
        return std::get<std::string>(v_);
    case Type::Data:
        return std::get<Data>(v_).base64();
    case Type::Array: {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& element : std::get<Array>(v_))
            array.push_back(element.toJson());
        return array;
    }
    case Type::Dictionary: {
        nlohmann::json object = nlohmann::json::object();
        for (const auto& [key, element] : std::get<Dictionary>(v_))
            object[key] = element.toJson();
        return object;
    }
    }
    return nullptr;
}

namespace {

// Conversions from JSON recurse once per level; deeper documents are refused rather than
// allowed to exhaust the stack (readers limit nesting before this is reached).
void checkDepth(size_t depth) {
    // A depth equal to the limit is still accepted. Only containers count, so [[1]] reaches depth
    // 2 and a lone number stays at 0.
    if (depth > kMaximumJsonDepth)
        throw std::length_error("JSON nested deeper than " + std::to_string(kMaximumJsonDepth) + " levels");
}

Value fromJsonAt(const nlohmann::json& json, size_t depth) {
    using T = nlohmann::json::value_t;
    switch (json.type()) {
    case T::boolean:
        return Value(json.get<bool>());
    case T::number_integer:
        return Value(json.get<int64_t>());
    case T::number_unsigned: {
        const uint64_t u = json.get<uint64_t>();
        // nlohmann's parser stores non-negative integers as unsigned, so ordinary numbers such as
        // 5 pass through here. Those above the int64 maximum become doubles, since a cast would
        // make them negative.
        if (u <= uint64_t(std::numeric_limits<int64_t>::max()))
            return Value(int64_t(u));
        return Value(static_cast<double>(u));
    }
    case T::number_float:
        return Value(json.get<double>());
    case T::string:
        return Value(json.get<std::string>());
    case T::binary: {
        const auto& binary = json.get_binary();
        return Value(Data(std::vector<uint8_t>(binary.begin(), binary.end())));
    }
    case T::array: {
        // Checked before the elements are visited, so the exception comes before the recursion
        // goes one level too deep.
        checkDepth(depth + 1);
        Value::Array array;
        array.reserve(json.size());
        for (const auto& element : json)
            array.push_back(fromJsonAt(element, depth + 1));
        return Value(std::move(array));
    }
    case T::object: {
        checkDepth(depth + 1);
        Value::Dictionary dictionary;
        for (auto it = json.begin(); it != json.end(); ++it)
            dictionary[it.key()] = fromJsonAt(it.value(), depth + 1);
        return Value(std::move(dictionary));
    }
    default:
        return Value();
    }
}

} // namespace

Value Value::fromJson(const nlohmann::json& json) {
    return fromJsonAt(json, 0);
}

namespace {
constexpr const char* kDataTag = "$data";
}

nlohmann::json Value::toTaggedJson() const {
    switch (type()) {
    case Type::Data:
        // The inner braces form a key/value pair, and nlohmann turns a list of such pairs into an
        // object, here with a single member.
        return nlohmann::json{{kDataTag, std::get<Data>(v_).base64()}};
    case Type::Array: {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& element : std::get<Array>(v_))
            array.push_back(element.toTaggedJson());
        return array;
    }
    case Type::Dictionary: {
        nlohmann::json object = nlohmann::json::object();
        for (const auto& [key, element] : std::get<Dictionary>(v_))
            object[key] = element.toTaggedJson();
        return object;
    }
    default:
        // Only scalars may take this route: toJson would write data inside a container as a bare
        // string, which reads back as text.
        return toJson();
    }
}

namespace {

Value fromTaggedJsonAt(const nlohmann::json& json, size_t depth) {
    if (json.is_object()) {
        // The object must hold this one member and nothing else, with a string value. If its
        // base64 cannot be decoded, it is read below as an ordinary dictionary, so the content is
        // kept.
        if (json.size() == 1 && json.contains(kDataTag) && json[kDataTag].is_string()) {
            if (auto data = Data::fromBase64(json[kDataTag].get<std::string>()))
                return Value(std::move(*data));
        }
        checkDepth(depth + 1);
        Value::Dictionary dictionary;
        for (auto it = json.begin(); it != json.end(); ++it)
            dictionary[it.key()] = fromTaggedJsonAt(it.value(), depth + 1);
        return Value(std::move(dictionary));
    }
    if (json.is_array()) {
        checkDepth(depth + 1);
        Value::Array array;
        array.reserve(json.size());
        for (const auto& element : json)
            array.push_back(fromTaggedJsonAt(element, depth + 1));
        return Value(std::move(array));
    }
    // Containers have returned by now, so fromJsonAt sees only leaves and never takes over the
    // recursion from the tagged reader.
    return fromJsonAt(json, depth);
}

} // namespace

Value Value::fromTaggedJson(const nlohmann::json& json) {
    return fromTaggedJsonAt(json, 0);
}

} // namespace fnd
