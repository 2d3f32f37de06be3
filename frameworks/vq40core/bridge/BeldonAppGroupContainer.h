// File access inside a shared app-group container: paths of folders and files in it,
// copies, removals, writes and the excluded-from-backup mark. Directory arguments may
// name nested folders but never leave the container.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/Data.h"
#include "foundation/URL.h"

class BeldonAppGroupContainer {
public:
    // initWithGroupName: the identifier is kept as given, an absent one included.
    explicit BeldonAppGroupContainer(std::optional<std::string> groupName);

    static std::shared_ptr<BeldonAppGroupContainer> containerForName(std::optional<std::string> groupName);
    // The container of the sibling app's group, which the companion app shares.
    static std::shared_ptr<BeldonAppGroupContainer> bastelContainer();
    static const char* const kBastelGroupIdentifier;

    const std::optional<std::string>& group() const { return _groupName; }
    const std::optional<std::string>& groupName() const { return _groupName; }
    void setGroupName(std::optional<std::string> groupName) { _groupName = std::move(groupName); }

    // The container's folder; absent when the group is absent or not one the app may use.
    std::optional<fnd::URL> rooturl() const;
    std::optional<std::string> rootdir() const;
    // rootdir plus the directory; absent when rootdir is, or when the directory has a
    // ".." component. Nothing is checked or created on disk.
    std::optional<std::string> directoryPath(const std::string& directory) const;
    // directoryPath plus the last path component of the name.
    std::optional<std::string> filePath(const std::string& directory, const std::string& name) const;

    bool hasItem(const std::string& directory, const std::string& name) const;
    bool copyItem(const std::string& directory, const std::string& fromPath) const;
    bool removeItem(const std::string& directory, const std::string& name) const;
    bool excludeFromBackup(const std::string& directory, const std::string& name) const;
    bool writeDataToPath(const fnd::Data& data, const std::string& directory, const std::string& name) const;

private:
    std::optional<std::string> _groupName;
};
