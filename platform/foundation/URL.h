// A URL kept as its absolute text; file URLs ("file://" + absolute path) also give their path.
#pragma once

#include <string>

namespace fnd {

class URL {
public:
    URL() = default;
    explicit URL(std::string absoluteString) : text_(std::move(absoluteString)) {}
    static URL fileURL(const std::string& path) { return URL("file://" + path); }

    const std::string& absoluteString() const { return text_; }
    bool isFileURL() const { return text_.rfind("file://", 0) == 0; }
    // The path of a file URL; empty for any other URL.
    std::string path() const { return isFileURL() ? text_.substr(7) : std::string(); }

    bool operator==(const URL&) const = default;

private:
    std::string text_;
};

} // namespace fnd
