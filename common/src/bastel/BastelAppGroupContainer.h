// File access inside a shared app-group container: the root of the container, paths of
// folders and files relative to it, tests, sizes, copies, moves, removals and the
// excluded-from-backup mark. Failures become codes sent to BastelErrorReporter and
// nil, false or 0 answers; nothing is thrown. Directory arguments may name nested
// folders but never leave the container (a ".." component gives no path).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "foundation/Data.h"
#include "foundation/URL.h"

class BastelAppGroupContainer {
public:
    using Path = std::optional<std::string>;

    // initWithGroupName: the identifier is kept as given; the container is looked up later.
    explicit BastelAppGroupContainer(std::optional<std::string> groupName);

    static std::shared_ptr<BastelAppGroupContainer> containerForName(std::optional<std::string> groupName);
    // The sibling app's container, made once; none when it was not valid at that moment.
    static std::shared_ptr<BastelAppGroupContainer> bastelContainer();
    static const char* const kBastelGroupIdentifier;
    // Sends a code with the error's text ("domain/code") when there is one.
    static void reportError(int32_t code, const std::optional<std::string>& error);

    const std::optional<std::string>& group() const { return groupName_; }
    const std::optional<std::string>& groupName() const { return groupName_; }
    void setGroupName(std::optional<std::string> groupName);

    // The container's root, asked for once found; code 1 each time it is asked in vain.
    std::optional<fnd::URL> rooturl() const;
    bool isValidContainer() const { return rooturl().has_value(); }
    Path rootDirectory() const;
    Path rootdir() const { return rootDirectory(); }
    // The root followed by the directory (the root itself for none).
    Path directoryPath(const Path& directory) const;
    // directoryPath followed by the last path component of the name.
    Path filePath(const Path& directory, const Path& name) const;

    bool hasDirectory(const Path& directory) const;
    bool hasFile(const Path& directory, const Path& name) const;
    // Anything, file or folder, at filePath.
    bool hasItem(const Path& directory, const Path& name) const;
    uint64_t fileSize(const Path& directory, const Path& name) const;
    bool ensureDirectoryAtPath(const Path& path) const;
    // Refuses none, "", ".", the root and a symbolic link, and never reaches outside the root.
    bool removeDirectory(const Path& directory) const;
    bool removeFile(const Path& directory, const Path& name) const;
    // A file or a folder at filePath.
    bool removeItem(const Path& directory, const Path& name) const;
    // The source goes under its last path component into the directory, which is made
    // when missing; an existing destination makes it fail. The copy is excluded from backup.
    bool copyFile(const Path& directory, const Path& fromPath) const;
    bool copyItem(const Path& directory, const Path& fromPath) const { return copyFile(directory, fromPath); }
    bool moveFile(const Path& directory, const Path& fromPath) const;
    bool excludeFromBackup(const Path& directory, const Path& name) const;
    // True when the file is there (a failure to set the mark is reported as code 12 only).
    bool backupFile(const Path& directory, const Path& name, bool backup) const;
    bool writeDataToPath(const fnd::Data& data, const Path& directory, const Path& name) const;

private:
    bool transfer_(const Path& directory, const Path& fromPath, bool move) const;
    template <typename Target, typename Remove> bool removeReported_(Target target, Remove remove) const;

    std::optional<std::string> groupName_;
    mutable std::mutex rootMutex_;
    mutable std::optional<fnd::URL> containerRootUrl_;
    mutable std::string containersRoot_; // the containers' root containerRootUrl_ lies in
};
