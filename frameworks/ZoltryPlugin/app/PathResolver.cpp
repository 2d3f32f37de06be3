/*
 * Builds the engine's file paths, joining resource names as plain text and leaving shared names to
 * the app-group container to resolve.
 */
#include "PathResolver.h"

#include "app/AppGroupContainer.h"
#include "foundation/Bundle.h"

namespace velmar::q9app {

std::string PathResolver::ResolveResourcePath(const char* name) {
    std::string path = fnd::Bundle::main().resourcePath();
    if (name && *name) {
        // An empty base gets no slash, which would turn a relative name into a path from the root.
        if (!path.empty() && path.back() != '/')
            path += '/';
        path += name;
    }
    return path;
}

std::string PathResolver::ResolveSharedPath(const char* name) {
    if (!name)
        return {};
    auto container = AppGroupContainer::bastelContainer();
    if (!container)
        return {};
    return container->filePath(std::string(kSharedFolder), std::string(name)).value_or(std::string());
}

} // namespace velmar::q9app
