// Canonical JSON text: compact, keys in byte order, integers as integers and
// reals with 17 significant digits.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace fnd {

std::string writeJson(const nlohmann::json& json);

} // namespace fnd
