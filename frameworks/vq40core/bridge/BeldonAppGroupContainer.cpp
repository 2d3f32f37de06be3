/*
 * Turns a group name, a folder inside the group and a file name into paths of the shared
 * container, and checks, copies, writes, marks and removes files there. Paths grow in steps:
 * rooturl() asks for the container, rootdir() takes its path, directoryPath() adds the folder and
 * filePath() the file. An absent result at one step makes the later ones absent, and the file
 * operations then return false. No path is kept here, so the root is looked up again on each call.
 */
#include "bridge/BeldonAppGroupContainer.h"

#include <sys/xattr.h>

#include "foundation/Containers.h"
#include "foundation/FileManager.h"

const char* const BeldonAppGroupContainer::kBastelGroupIdentifier = "group.org.sorvik.bastel";

namespace {

// The last component of a path, ignoring trailing slashes.
std::string lastPathComponent(const std::string& path) {
    // Both searches run backwards from the last character that is not a slash: for "x/y/" end is
    // 2, the slash before it is at 1, and the result is "y". A path of slashes alone gives "/".
    size_t end = path.find_last_not_of('/');
    if (end == std::string::npos)
        return path.empty() ? std::string() : "/";
    const size_t slash = path.rfind('/', end);
    return path.substr(slash == std::string::npos ? 0 : slash + 1,
                       end - (slash == std::string::npos ? 0 : slash + 1) + 1);
}

bool hasParentComponent(const std::string& path) {
    // Whole components are compared, so "a/../b" is caught at start 2 while "a..b" passes. A
    // trailing slash leaves start equal to the size, which compare() still accepts, with an empty
    // component.
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        if (path.compare(start, end - start, "..") == 0 && end - start == 2)
            return true;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return false;
}

std::string appendComponent(const std::string& base, const std::string& component) {
    if (component.empty())
        return base;
    // A slash on both sides is reduced to one: "/r/" and "/b" give "/r/b", as do "/r" and "b".
    if (!base.empty() && base.back() == '/')
        return base + (component.front() == '/' ? component.substr(1) : component);
    return base + (component.front() == '/' ? "" : "/") + component;
}

} // namespace

BeldonAppGroupContainer::BeldonAppGroupContainer(std::optional<std::string> groupName)
    : _groupName(std::move(groupName)) {}

std::shared_ptr<BeldonAppGroupContainer>
BeldonAppGroupContainer::containerForName(std::optional<std::string> groupName) {
    return std::make_shared<BeldonAppGroupContainer>(std::move(groupName));
}

std::shared_ptr<BeldonAppGroupContainer> BeldonAppGroupContainer::bastelContainer() {
    return containerForName(std::string(kBastelGroupIdentifier));
}

std::optional<fnd::URL> BeldonAppGroupContainer::rooturl() const {
    if (!_groupName)
        return std::nullopt;
    const std::string root = fnd::Containers::appGroupContainer(*_groupName);
    if (root.empty())
        return std::nullopt;
    return fnd::URL::fileURL(root);
}

std::optional<std::string> BeldonAppGroupContainer::rootdir() const {
    const auto url = rooturl();
    if (!url)
        return std::nullopt;
    return url->path();
}

std::optional<std::string> BeldonAppGroupContainer::directoryPath(const std::string& directory) const {
    // Judged on the text alone, so "a/.." is refused although it would lead back to the root.
    if (hasParentComponent(directory))
        return std::nullopt;
    const auto root = rootdir();
    if (!root)
        return std::nullopt;
    return appendComponent(*root, directory);
}

std::optional<std::string> BeldonAppGroupContainer::filePath(const std::string& directory,
                                                             const std::string& name) const {
    // Folder parts of the name are dropped, not refused; what is refused is a name whose last part
    // is no file name, such as "x/.." or "/".
    const std::string file = lastPathComponent(name);
    if (file.empty() || file == "." || file == ".." || file == "/")
        return std::nullopt;
    const auto folder = directoryPath(directory);
    if (!folder)
        return std::nullopt;
    return appendComponent(*folder, file);
}

bool BeldonAppGroupContainer::hasItem(const std::string& directory, const std::string& name) const {
    const auto path = filePath(directory, name);
    return path && fnd::FileManager::defaultManager().fileExists(*path);
}

bool BeldonAppGroupContainer::copyItem(const std::string& directory, const std::string& fromPath) const {
    const auto& files = fnd::FileManager::defaultManager();
    const auto folder = directoryPath(directory);
    if (!folder)
        return false;
    if (!files.fileExists(*folder) && !files.createDirectory(*folder, true))
        return false;
    const auto target = filePath(directory, fromPath);
    const bool copied = target && files.copyItem(fromPath, *target);
    // The mark needs the file in place, so it comes after the copy, and the result is true just
    // when both worked.
    const bool excluded = excludeFromBackup(directory, fromPath);
    return copied && excluded;
}

bool BeldonAppGroupContainer::removeItem(const std::string& directory, const std::string& name) const {
    const auto path = filePath(directory, name);
    return path && fnd::FileManager::defaultManager().removeItem(*path);
}

// Linux keeps no backup-exclusion value; the mark is recorded as an extended attribute
// where the file system keeps them, and succeeds for any existing file.
bool BeldonAppGroupContainer::excludeFromBackup(const std::string& directory, const std::string& name) const {
    const auto path = filePath(directory, name);
    if (!path || !fnd::FileManager::defaultManager().fileExists(*path))
        return false;
    const char yes = 1;
    // Flags of 0 create the attribute or replace one already there, so a file can be marked twice.
    setxattr(path->c_str(), "user.excluded-from-backup", &yes, 1, 0);
    return true;
}

bool BeldonAppGroupContainer::writeDataToPath(const fnd::Data& data, const std::string& directory,
                                              const std::string& name) const {
    const auto& files = fnd::FileManager::defaultManager();
    const auto folder = directoryPath(directory);
    if (!folder)
        return false;
    if (!files.fileExists(*folder) && !files.createDirectory(*folder, true))
        return false;
    // A bad file name is noticed here, when the folder may already have been made.
    const auto path = filePath(directory, name);
    const bool written = path && data.writeToFile(*path, true);
    const bool excluded = excludeFromBackup(directory, name);
    return written && excluded;
}
