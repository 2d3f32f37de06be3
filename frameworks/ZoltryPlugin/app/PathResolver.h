#pragma once

// Where the engine's files are: the bundle's resources and the engine's folder ("iQ9")
// of the shared app-group container.

#include <string>

namespace velmar::q9app {

class PathResolver {
public:
    static constexpr const char* kSharedFolder = "iQ9";
    // The main bundle's resource path joined with the name.
    static std::string ResolveResourcePath(const char* name);
    // The file inside the engine's folder of the shared container; empty when there is
    // no container or the name would leave the folder.
    static std::string ResolveSharedPath(const char* name);
};

} // namespace velmar::q9app
