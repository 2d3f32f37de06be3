// A text with the attributes it is drawn with over its whole length: the kern (letter
// spacing in points between characters). A label shows it in its own font and colour.
#pragma once

#include <string>

namespace ui {

struct AttributedString {
    std::string string;
    double kern = 0.0;

    bool operator==(const AttributedString&) const = default;
};

} // namespace ui
