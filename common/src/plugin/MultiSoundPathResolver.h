#pragma once

// Finds a bank's multisound files among the main bundle's resources.

#include <string>

namespace velmar::sorvik::plugin::multisound {

class MultiSoundPathResolver {
public:
    // Full path of the resource `fileName` ("Name_mspara.bin.mod": name before the last
    // dot, type after it), or "" when the bundle has none.
    static std::string ResolvePath(const std::string& fileName);
    static std::string ResolveMasterFilePath(const std::string& name);
    static std::string ResolveParameterFilePath(const std::string& name);
    static std::string ResolvePCMFilePath(const std::string& name);
};

} // namespace velmar::sorvik::plugin::multisound
