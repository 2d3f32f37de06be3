// Reading JSON that comes from outside the process (host state, kernel data, manifests,
// control-change maps, saved settings). Nesting is limited before anything is parsed, so
// neither the parser's values nor the conversions over them recurse without bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace fnd {

// Our formats nest a handful of levels; anything far deeper is hostile.
inline constexpr size_t kMaximumJsonDepth = 64;

// Our documents hold at most some thousands of values; a million is far past any of them.
inline constexpr size_t kMaximumJsonValues = size_t(1) << 20;

// Depth of the deepest array or object in JSON text (0 for a scalar), found by scanning
// brackets outside strings; counting stops once the depth passes `limit`.
size_t jsonNestingDepth(std::string_view text, size_t limit = kMaximumJsonDepth);

// The parsed document, or a discarded value (is_discarded()) when the text is not JSON, nests
// deeper than kMaximumJsonDepth or holds more than kMaximumJsonValues values; `error` then
// gets a short reason.
nlohmann::json readJson(std::string_view text, std::string* error = nullptr);
nlohmann::json readJson(std::span<const uint8_t> bytes, std::string* error = nullptr);

} // namespace fnd
