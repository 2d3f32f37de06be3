/*
 * Works on names and paths as plain strings; only getGoodPath() consults the file system, and it
 * merely asks whether a candidate exists, without creating or reserving anything. It takes a path
 * apart, has coreName() split off a trailing number, and reassembles the name with the next number
 * until the path is free. relativePathForBasePath() instead compares two paths component by
 * component.
 */
#include "ui/NSStringVelmarUtil.h"

#include <cstring>
#include <limits>
#include <vector>

#include "foundation/FileManager.h"

namespace {

bool isIllegal(char c) {
    // strchr also finds the terminating null of the list, so a null character has to be excluded
    // first.
    return c != '\0' && std::strchr(NSStringVelmarUtil::kIllegalPathCharacters, c) != nullptr;
}

// Leading "/" of an absolute path, then the non-empty names between slashes.
std::vector<std::string> pathComponents(const std::string& path) {
    // "/a//b/" gives "/", "a" and "b". Names such as ".." are kept as they are, not resolved.
    std::vector<std::string> parts;
    if (!path.empty() && path.front() == '/')
        parts.emplace_back("/");
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string appendingPathComponent(const std::string& base, const std::string& component) {
    if (base.empty())
        return component;
    if (base.back() == '/')
        return base + component;
    return base + "/" + component;
}

} // namespace

std::string
NSStringVelmarUtil::stringByReplacingIllegalPathCharactersWithString(const std::string& text,
                                                                     const std::string& replacement) {
    // The replacement is filtered once up front: "_/" becomes "_", and "/" becomes nothing, which
    // simply deletes the illegal characters.
    std::string clean;
    for (char c : replacement)
        if (!isIllegal(c))
            clean.push_back(c);

    // One pass from the start: nothing inserted is looked at again.
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (isIllegal(c))
            result += clean;
        else
            result.push_back(c);
    }
    return result;
}

std::string NSStringVelmarUtil::coreName(const std::string& name, int64_t& number) {
    // " - <digits>" ending the name.
    size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9')
        --digits;
    // The test for fewer than 3 keeps digits - 3 from wrapping around. "Song9" lacks the separator
    // and is returned whole, while " - 9" passes and leaves an empty core.
    if (digits == name.size() || digits < 3 || name.compare(digits - 3, 3, " - ") != 0) {
        number = 1;
        return name;
    }
    int64_t value = 0;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    for (size_t i = digits; i < name.size(); ++i) {
        const int d = name[i] - '0';
        // Tested before multiplying, so a long run of digits stops at kMax instead of overflowing.
        // Leading zeros are lost: "Song - 007" gives 8.
        value = value > (kMax - d) / 10 ? kMax : value * 10 + d;
    }
    number = value == kMax ? kMax : value + 1;
    return name.substr(0, digits - 3);
}

std::string NSStringVelmarUtil::getGoodPath(const std::string& path) {
    const auto& files = fnd::FileManager::defaultManager();
    std::string candidate = path;
    // Each taken candidate is split again, which raises the number: "Loop - 1.wav" has the stem
    // "Loop - 1", hence core "Loop" and number 2.
    while (files.fileExists(candidate)) {
        std::string trimmed = candidate;
        // Otherwise "/a/Kit/" would have an empty file name and the number would land inside the
        // folder; the size test keeps the root "/".
        while (trimmed.size() > 1 && trimmed.back() == '/')
            trimmed.pop_back();
        const size_t slash = trimmed.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : trimmed.substr(0, slash + 1);
        const std::string fileName = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
        // A leading dot starts a hidden name, not an extension.
        const size_t dot = fileName.rfind('.');
        // Only the last dot counts, so "Loop.tar.gz" becomes "Loop.tar - 1.gz".
        const bool hasExtension = dot != std::string::npos && dot > 0;
        const std::string stem = hasExtension ? fileName.substr(0, dot) : fileName;
        const std::string extension = hasExtension ? fileName.substr(dot) : std::string();

        int64_t number = 1;
        std::string core = coreName(stem, number);
        std::string next = folder + core + " - " + std::to_string(number) + extension;
        // A number too large to count up would name the same file again: number the whole name.
        if (next == trimmed)
            next = folder + stem + " - 1" + extension;
        candidate = next;
    }
    return candidate;
}

std::string NSStringVelmarUtil::relativePathForBasePath(const std::string& path, const std::string& base) {
    const auto pathParts = pathComponents(path);
    const auto baseParts = pathComponents(base);
    if (baseParts.empty())
        return path;
    size_t shared = 0;
    while (shared < pathParts.size() && shared < baseParts.size() && pathParts[shared] == baseParts[shared])
        ++shared;
    // Two absolute paths share at least "/", so this concerns relative paths with nothing in
    // common, or one of each kind.
    if (shared == 0)
        return path;

    std::string result;
    // One step up for each folder of the base beyond the shared part: from "/a/b/x" to
    // "/a/c/d.txt" that is two, giving "../../c/d.txt". Equal paths give an empty string.
    for (size_t i = shared; i < baseParts.size(); ++i)
        result += "../";
    for (size_t i = shared; i < pathParts.size(); ++i)
        result = appendingPathComponent(result, pathParts[i]);
    return result;
}
