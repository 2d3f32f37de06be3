// A property-list value: null, bool, integer, real, string, data, array or dictionary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/Data.h"

namespace fnd {

class Value {
public:
    using Array = std::vector<Value>;
    using Dictionary = std::map<std::string, Value>;
    enum class Type { Null, Bool, Int, Double, String, Data, Array, Dictionary };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(int64_t(i)) {}
    Value(unsigned i) : v_(int64_t(i)) {}
    Value(long i) : v_(int64_t(i)) {}
    Value(unsigned long i) : v_(int64_t(i)) {}
    Value(long long i) : v_(int64_t(i)) {}
    Value(unsigned long long i) : v_(int64_t(i)) {}
    Value(double d) : v_(d) {}
    Value(float f) : v_(double(f)) {}
    Value(const char* s) : v_(std::string(s ? s : "")) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(Data d) : v_(std::move(d)) {}
    Value(Array a) : v_(std::move(a)) {}
    Value(Dictionary d) : v_(std::move(d)) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInt() const { return type() == Type::Int; }
    bool isDouble() const { return type() == Type::Double; }
    // Integers, reals and booleans all read as numbers.
    bool isNumber() const { return isInt() || isDouble() || isBool(); }
    bool isString() const { return type() == Type::String; }
    bool isData() const { return type() == Type::Data; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }

    // Conversions are lenient like the property-list accessors: numbers convert
    // between kinds, numeric strings parse, anything else gives the fallback.
    bool asBool(bool fallback = false) const;
    int64_t asInt(int64_t fallback = 0) const;
    double asDouble(double fallback = 0.0) const;
    float asFloat(float fallback = 0.0f) const { return static_cast<float>(asDouble(fallback)); }
    std::string asString(const std::string& fallback = {}) const;
    // Typed views; an empty one when the value holds something else.
    const Data& asData() const;
    const Array& asArray() const;
    const Dictionary& asDictionary() const;
    Array& mutableArray();           // turns a non-array into an empty array first
    Dictionary& mutableDictionary(); // turns a non-dictionary into an empty dictionary first

    // Dictionary access: the non-const form turns this value into a dictionary and
    // inserts the key; the const form returns a null value for a missing key.
    Value& operator[](const std::string& key);
    const Value& operator[](const std::string& key) const;
    Value& operator[](const char* key) { return (*this)[std::string(key)]; }
    const Value& operator[](const char* key) const { return (*this)[std::string(key)]; }
    bool contains(const std::string& key) const;
    // Array access; a null value when out of range.
    const Value& at(size_t index) const;
    size_t size() const; // elements of an array or dictionary, else 0

    bool operator==(const Value& other) const { return v_ == other.v_; }
    bool operator!=(const Value& other) const { return !(*this == other); }
    // Equality as JSON carries values: the numbers of our documents are all doubles, and a
    // whole number is written as an integer, so integers and reals compare by the number
    // they hold (1 equals 1.0, -0.0 equals 0); booleans stay apart from numbers, and arrays
    // and dictionaries compare element by element in the same way.
    bool isEqualByValue(const Value& other) const;

    // JSON: data becomes a base64 string; from JSON, unsigned integers above
    // int64 and reals become doubles.
    nlohmann::json toJson() const;
    static Value fromJson(const nlohmann::json& json);
    // The same, except that data is written as {"$data": base64} and so reads
    // back as data (saved settings, host state files). Both throw std::length_error for
    // documents nested deeper than kMaximumJsonDepth.
    nlohmann::json toTaggedJson() const;
    static Value fromTaggedJson(const nlohmann::json& json);

    static const Value& null();

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, Data, Array, Dictionary> v_;
};

} // namespace fnd
