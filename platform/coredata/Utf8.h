// The UTF-8 check of the store: text the JSON reader accepts back.
#pragma once

#include <string_view>

namespace cd {

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool isValidUtf8(std::string_view text);

} // namespace cd
