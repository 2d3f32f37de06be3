// String operations for file names and paths: removing characters that may not stand
// in a file name, finding a free name by numbering ("Loop - 1.wav"), splitting such a
// number off a name, and a path relative to a base folder.
#pragma once

#include <cstdint>
#include <string>

class NSStringVelmarUtil {
public:
    // Every illegal character (" \ / < > ? : * |) replaced by `replacement`. Illegal
    // characters inside the replacement itself are dropped, so the result is always a
    // legal name.
    static std::string stringByReplacingIllegalPathCharactersWithString(const std::string& text,
                                                                        const std::string& replacement);
    // `path` when nothing exists there, else the first free path of the series
    // "Loop.wav", "Loop - 1.wav", "Loop - 2.wav", ... in the same folder.
    static std::string getGoodPath(const std::string& path);
    // "Song - 9" gives "Song" and 10; a name without such an ending gives itself and 1.
    static std::string coreName(const std::string& name, int64_t& number);
    // `path` relative to the folder `base` ("../../c/d.txt"); a copy of `path` when they
    // share no leading component.
    static std::string relativePathForBasePath(const std::string& path, const std::string& base);

    static constexpr const char* kIllegalPathCharacters = "\"\\/<>?:*|";
};
