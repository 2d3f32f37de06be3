/*
 * Builds every path from a directory and a name below one root and runs the file operations on the
 * result. The path steps are layered: rooturl finds and caches the root, directoryPath appends a
 * checked directory, filePath appends a last component, and an empty answer from one step ends the
 * ones above it. Size queries, removals, transfers and backup marks do their file work inside try
 * blocks whose handlers send a code of their own. Copies, moves and writes finish by marking the
 * file as excluded from backup, and that result is part of their answer.
 */
#include "bastel/BastelAppGroupContainer.h"

#include <filesystem>
#include <mutex>
#include <system_error>

#include "bastel/BastelErrorReporter.h"
#include "foundation/Containers.h"
#include "foundation/FileManager.h"

namespace fs = std::filesystem;

const char* const BastelAppGroupContainer::kBastelGroupIdentifier = "group.org.sorvik.bastel";

namespace {

// The last component of a path, ignoring trailing slashes.
std::string lastPathComponent(const std::string& path) {
    const size_t end = path.find_last_not_of('/');
    // Reached for an empty path and for one made of slashes only: "" stays empty, "///" becomes
    // "/", which filePath and removeDirectory refuse.
    if (end == std::string::npos)
        return path.empty() ? std::string() : "/";
    const size_t slash = path.rfind('/', end);
    const size_t begin = slash == std::string::npos ? 0 : slash + 1;
    // For "a/b//" end is 2, slash is 1 and begin is 2, so one character is taken: "b".
    return path.substr(begin, end - begin + 1);
}

// Compares whole components, so "a..b" and "..." pass while "a/../b" is caught at start 2. After a
// trailing slash the last component has length 0 and the search ends with false.
bool hasParentComponent(const std::string& path) {
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        if (end - start == 2 && path.compare(start, 2, "..") == 0)
            return true;
        if (slash == std::string::npos)
            return false;
        start = slash + 1;
    }
}

// Joins with a single slash: "/r" and "a", or "/r/" and "/a", both give "/r/a". The empty
// component must leave first, because front() needs at least one character.
std::string appendComponent(const std::string& base, const std::string& component) {
    if (component.empty())
        return base;
    if (!base.empty() && base.back() == '/')
        return base + (component.front() == '/' ? component.substr(1) : component);
    return base + (component.front() == '/' ? "" : "/") + component;
}

std::string errorText(const std::error_code& ec) {
    return std::string(ec.category().name()) + "/" + std::to_string(ec.value());
}

// Only a directory itself, reached through no link, counts for removal.
bool isPlainDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(path, ec)) && !ec;
}

// Compares component by component, so "/r/ab" does not count as inside "/r/a", as a test on string
// prefixes would have it. Equal paths answer false because nothing is left after the root. The
// test is purely lexical, so both paths must be resolved beforehand.
bool isInside(const fs::path& root, const fs::path& path) {
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (p == path.end() || *r != *p)
            return false;
    }
    return p != path.end();
}

} // namespace

BastelAppGroupContainer::BastelAppGroupContainer(std::optional<std::string> groupName)
    : groupName_(std::move(groupName)) {}

std::shared_ptr<BastelAppGroupContainer>
BastelAppGroupContainer::containerForName(std::optional<std::string> groupName) {
    return std::make_shared<BastelAppGroupContainer>(std::move(groupName));
}

std::shared_ptr<BastelAppGroupContainer> BastelAppGroupContainer::bastelContainer() {
    // An invalid container is remembered as null for the rest of the process; the check itself
    // already sends code 1 through rooturl.
    static const std::shared_ptr<BastelAppGroupContainer> shared = [] {
        auto container = containerForName(std::string(kBastelGroupIdentifier));
        return container->isValidContainer() ? container : nullptr;
    }();
    return shared;
}

void BastelAppGroupContainer::reportError(int32_t code, const std::optional<std::string>& error) {
    BastelErrorReporter::reportError(code, error);
}

void BastelAppGroupContainer::setGroupName(std::optional<std::string> groupName) {
    std::lock_guard lock(rootMutex_);
    groupName_ = std::move(groupName);
    // Dropped under the same lock as the name change, so rooturl cannot answer the old group's
    // root for the new name.
    containerRootUrl_.reset();
}

std::optional<fnd::URL> BastelAppGroupContainer::rooturl() const {
    // Held to the end, also while code 1 is reported, so the reporter must not call back into this
    // object's rooturl: the mutex is not recursive.
    std::lock_guard lock(rootMutex_);
    // The folder is looked up once, and again when the containers' root has moved since.
    const std::string containers = fnd::Containers::root();
    if (containerRootUrl_ && containersRoot_ == containers)
        return containerRootUrl_;
    containerRootUrl_.reset();
    // No group name and a container that is not found both end as an empty root and take the same
    // failure branch.
    const std::string root = groupName_ ? fnd::Containers::appGroupContainer(*groupName_) : std::string();
    if (root.empty()) {
        reportError(1, std::nullopt);
        return std::nullopt;
    }
    containerRootUrl_ = fnd::URL::fileURL(root);
    // This is the value read before the look-up. If the containers' root moved in between, the
    // next call sees a difference and looks again.
    containersRoot_ = containers;
    return containerRootUrl_;
}

BastelAppGroupContainer::Path BastelAppGroupContainer::rootDirectory() const {
    const auto url = rooturl();
    if (!url)
        return std::nullopt;
    return url->path();
}

BastelAppGroupContainer::Path BastelAppGroupContainer::directoryPath(const Path& directory) const {
    // Tested before the root is asked for, so a refused directory sends no code 1. A leading slash
    // does not make the directory absolute: "/a" still lands below the root.
    if (directory && hasParentComponent(*directory))
        return std::nullopt;
    const auto root = rootDirectory();
    if (!root)
        return std::nullopt;
    return directory ? appendComponent(*root, *directory) : *root;
}

BastelAppGroupContainer::Path BastelAppGroupContainer::filePath(const Path& directory, const Path& name) const {
    if (!name)
        return std::nullopt;
    // Folders inside the name are dropped: "x/y.bin" is looked for as "y.bin" in the directory.
    // The names refused next would stand for the folder itself or its parent.
    const std::string file = lastPathComponent(*name);
    if (file.empty() || file == "." || file == ".." || file == "/")
        return std::nullopt;
    const auto folder = directoryPath(directory);
    if (!folder)
        return std::nullopt;
    return appendComponent(*folder, file);
}

bool BastelAppGroupContainer::hasDirectory(const Path& directory) const {
    const auto path = directoryPath(directory);
    bool isDirectory = false;
    return path && fnd::FileManager::defaultManager().fileExists(*path, &isDirectory) && isDirectory;
}

bool BastelAppGroupContainer::hasFile(const Path& directory, const Path& name) const {
    const auto path = filePath(directory, name);
    // Starts as true so that the answer is yes only once isDirectory has been set to false.
    bool isDirectory = true;
    return path && fnd::FileManager::defaultManager().fileExists(*path, &isDirectory) && !isDirectory;
}

bool BastelAppGroupContainer::hasItem(const Path& directory, const Path& name) const {
    const auto path = filePath(directory, name);
    return path && fnd::FileManager::defaultManager().fileExists(*path);
}

uint64_t BastelAppGroupContainer::fileSize(const Path& directory, const Path& name) const {
    try {
        if (!hasFile(directory, name))
            return 0;
        std::error_code ec;
        const auto size = fs::file_size(*filePath(directory, name), ec);
        // On an error file_size answers the largest value of its type, so ec decides. A result of
        // 0 can mean an empty file, a missing one or a failure.
        return ec ? 0 : uint64_t(size);
    } catch (...) {
        reportError(4, std::nullopt);
        return 0;
    }
}

bool BastelAppGroupContainer::ensureDirectoryAtPath(const Path& path) const {
    if (!path || path->empty())
        return false;
    std::error_code ec;
    // status follows links, so a link to a folder is accepted as the folder.
    const auto status = fs::status(*path, ec);
    if (fs::is_directory(status))
        return true;
    if (fs::exists(status)) {
        reportError(2, std::nullopt);
        return false;
    }
    ec.clear();
    // Makes missing parents too. It answers false when the folder already exists, for instance
    // made by another process since the test above, so success is judged by ec and a second look.
    fs::create_directories(*path, ec);
    if (ec || !fs::is_directory(*path)) {
        reportError(2, ec ? std::optional<std::string>(errorText(ec)) : std::nullopt);
        return false;
    }
    return true;
}

// Runs a removal: it answers the path to remove (none: nothing to do, false without a
// report) and the removal's failure becomes code 9, an exception code 10.
template <typename Target, typename Remove>
bool BastelAppGroupContainer::removeReported_(Target target, Remove remove) const {
    try {
        const auto path = target();
        if (!path)
            return false;
        std::error_code ec;
        // Both tests count: remove_all answers the largest uintmax_t on an error, which passes its
        // "> 0", and only ec shows the failure. False with a clear ec means that nothing was
        // removed, and code 9 goes out without a text.
        if (!remove(*path, ec) || ec) {
            reportError(9, ec ? std::optional<std::string>(errorText(ec)) : std::nullopt);
            return false;
        }
        return true;
    } catch (...) {
        reportError(10, std::nullopt);
        return false;
    }
}

bool BastelAppGroupContainer::removeDirectory(const Path& directory) const {
    // Slashes alone would be appended to the root and name the root itself.
    if (!directory || directory->empty() || *directory == "." || lastPathComponent(*directory) == "/")
        return false;
    return removeReported_(
        [&]() -> std::optional<fs::path> {
            const auto root = rootDirectory();
            const auto path = directoryPath(directory);
            // Only the last component is looked at without following links. With "link/sub", where
            // link leads elsewhere, this test passes and the resolved comparison below has to
            // refuse it. That comparison also stops "./", which resolves to the root.
            if (!root || !path || !isPlainDirectory(*path))
                return std::nullopt;
            // The folder must lie strictly inside the root once every link on the way is resolved.
            std::error_code ec;
            const fs::path realRoot = fs::canonical(*root, ec);
            const fs::path realPath = ec ? fs::path() : fs::canonical(*path, ec);
            if (ec || !isInside(realRoot, realPath))
                return std::nullopt;
            // The resolved path is what gets removed, so the removal acts on the same path that
            // was compared.
            return realPath;
        },
        [](const fs::path& path, std::error_code& ec) { return fs::remove_all(path, ec) > 0; });
}

bool BastelAppGroupContainer::removeFile(const Path& directory, const Path& name) const {
    return removeReported_(
        [&]() -> std::optional<fs::path> {
            return hasFile(directory, name) ? std::optional<fs::path>(*filePath(directory, name)) : std::nullopt;
        },
        [](const fs::path& path, std::error_code& ec) { return fs::remove(path, ec); });
}

bool BastelAppGroupContainer::removeItem(const Path& directory, const Path& name) const {
    const auto path = filePath(directory, name);
    if (!path)
        return false;
    // removeDirectory takes a path relative to the root, so it is rebuilt here: directory "a" and
    // name "x/b" give "a/b".
    if (isPlainDirectory(*path))
        return removeDirectory(directory ? appendComponent(*directory, lastPathComponent(*name))
                                         : lastPathComponent(*name));
    return removeFile(directory, name);
}

bool BastelAppGroupContainer::transfer_(const Path& directory, const Path& fromPath, bool move) const {
    // Copying uses 5 for an error and 6 for an exception, moving 7 and 8.
    const int32_t failed = move ? 7 : 5;
    try {
        bool isDirectory = true;
        if (!fromPath || !fnd::FileManager::defaultManager().fileExists(*fromPath, &isDirectory) || isDirectory)
            return false;
        if (!ensureDirectoryAtPath(directoryPath(directory)))
            return false;
        const std::string name = lastPathComponent(*fromPath);
        const auto destination = filePath(directory, name);
        if (!destination)
            return false;
        std::error_code ec;
        if (move) {
            // rename would replace an existing file, so the destination is tested first.
            // symlink_status also notices a link whose target is gone. A move to another file
            // system fails, as rename does not copy.
            if (fs::exists(fs::symlink_status(*destination, ec)))
                ec = std::make_error_code(std::errc::file_exists);
            else
                fs::rename(*fromPath, *destination, ec);
        } else {
            // With copy_options::none an existing destination is an error and keeps its content.
            fs::copy_file(*fromPath, *destination, fs::copy_options::none, ec);
        }
        if (!ec)
            return excludeFromBackup(directory, name);
        // After a failure the mark goes to the file that already stood at the destination. If
        // there is none, code 11 is sent ahead of 5 or 7.
        excludeFromBackup(directory, name);
        reportError(failed, errorText(ec));
        return false;
    } catch (...) {
        reportError(failed + 1, std::nullopt);
        return false;
    }
}

bool BastelAppGroupContainer::copyFile(const Path& directory, const Path& fromPath) const {
    return transfer_(directory, fromPath, false);
}

bool BastelAppGroupContainer::moveFile(const Path& directory, const Path& fromPath) const {
    return transfer_(directory, fromPath, true);
}

bool BastelAppGroupContainer::excludeFromBackup(const Path& directory, const Path& name) const {
    return backupFile(directory, name, false);
}

bool BastelAppGroupContainer::backupFile(const Path& directory, const Path& name, bool backup) const {
    try {
        const auto path = filePath(directory, name);
        bool isDirectory = true;
        if (!path || !fnd::FileManager::defaultManager().fileExists(*path, &isDirectory) || isDirectory) {
            reportError(11, std::nullopt);
            return false;
        }
        std::string error;
        // The sense flips here: excludeFromBackup passes backup as false, which sets the excluded
        // mark to true.
        if (!fnd::FileManager::defaultManager().setExcludedFromBackup(*path, !backup, &error))
            reportError(12, error);
        return true;
    } catch (...) {
        reportError(13, std::nullopt);
        return false;
    }
}

bool BastelAppGroupContainer::writeDataToPath(const fnd::Data& data, const Path& directory, const Path& name) const {
    const auto folder = directoryPath(directory);
    if (!folder || !ensureDirectoryAtPath(folder))
        return false;
    const auto path = filePath(directory, name);
    const bool written = path && data.writeToFile(*path, true);
    // Runs after a failed write too: an older file at the path still gets the mark, and a missing
    // one sends code 11.
    const bool excluded = excludeFromBackup(directory, name);
    return written && excluded;
}
