/*
 * Builds the paths of the app's folders from one shared root and creates each folder as it is
 * asked for. The mutex covers only reading and changing the root, not the folder creation. A new
 * root affects later calls; paths already handed out keep the old one.
 */
#include "foundation/Containers.h"

#include <cstdlib>
#include <mutex>

#include "foundation/FileManager.h"

namespace fnd {

namespace {

// Built on first use, so static initializers elsewhere can already call in.
std::mutex& rootMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& rootPath() {
    static std::string path;
    return path;
}

std::string defaultRoot() {
    const char* home = std::getenv("HOME");
    // A HOME that is set but empty counts as missing.
    if (home && *home)
        return std::string(home) + "/.local/share/sorvik";
    const char* temp = std::getenv("TMPDIR");
    return std::string(temp && *temp ? temp : "/tmp") + "/sorvik";
}

std::string ensured(const std::string& path) {
    FileManager::defaultManager().createDirectory(path, true);
    return path;
}

// Group identifiers name a folder; anything that could leave the root is refused.
bool isSafeComponent(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name)
        if (c == '/' || c == '\\' || c == '\0')
            return false;
    return true;
}

} // namespace

void Containers::setRoot(const std::string& path) {
    std::lock_guard lock(rootMutex());
    rootPath() = path;
}

std::string Containers::root() {
    std::lock_guard lock(rootMutex());
    // Empty means not chosen yet, so setRoot("") brings the default back at the next call.
    if (rootPath().empty())
        rootPath() = defaultRoot();
    return rootPath();
}

std::string Containers::documents() {
    return ensured(root() + "/Documents");
}

std::string Containers::library() {
    return ensured(root() + "/Library");
}

std::string Containers::caches() {
    return ensured(root() + "/Library/Caches");
}

std::string Containers::temporary() {
    return ensured(root() + "/tmp");
}

std::string Containers::preferences() {
    return ensured(root() + "/Library/Preferences");
}

std::string Containers::appGroupContainer(const std::string& groupId) {
    if (!isSafeComponent(groupId))
        return {};
    return ensured(root() + "/Shared/AppGroup/" + groupId);
}

} // namespace fnd
