// Canonical JSON text: compact, keys in byte order, integers as integers and
// reals with 17 significant digits. Whole reals below 2^53 are written as integers
// (-0.0 as 0), so they read back as integers of the same value (compare read-back
// values with fnd::Value::isEqualByValue); NaN and infinities, which JSON cannot hold,
// are written as null, so whatever keeps values for JSON refuses them when they are set.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace fnd {

std::string writeJson(const nlohmann::json& json);

} // namespace fnd
