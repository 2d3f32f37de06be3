// Creates directories on demand.
#pragma once

#include <string>

class SMDirectoryHelper {
public:
    // True when a directory exists at the path afterwards. Missing intermediate folders are
    // created. Something else standing at the path makes this fail unless `force` is set;
    // then it is moved aside to a free name beside it (never deleted) and the folder made.
    static bool ensureDirectory(const std::string& path, bool force);
};
