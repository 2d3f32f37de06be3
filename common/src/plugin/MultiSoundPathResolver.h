#pragma once

// Finds a bank's multisound files among the main bundle's resources.

#include <string>

namespace velmar::sorvik::plugin::multisound {

class MultiSoundPathResolver {
public:
    // Full path of the resource `fileName` ("Name_mspara.bin.mod": name before the last
    // dot, type after it), or "" when the bundle has none. A bank the instrument needs
    // is `required`: a file missing from it is reported on stderr and as a load problem.
    static std::string ResolvePath(const std::string& fileName, bool required = true);
    static std::string ResolveMasterFilePath(const std::string& name, bool required = true);
    static std::string ResolveParameterFilePath(const std::string& name, bool required = true);
    static std::string ResolvePCMFilePath(const std::string& name, bool required = true);
};

} // namespace velmar::sorvik::plugin::multisound
