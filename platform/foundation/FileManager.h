// File-system operations that report failure by return value and never throw.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fnd {

struct FileAttributes {
    uint64_t size = 0;
    double modificationTime = 0.0; // seconds since the Unix epoch
    bool isDirectory = false;
};

class FileManager {
public:
    static FileManager& defaultManager();

    bool fileExists(const std::string& path, bool* isDirectory = nullptr) const;
    // With intermediates an existing folder counts as success; without, it is a failure.
    bool createDirectory(const std::string& path, bool withIntermediates = true) const;
    // Entry names (not full paths), sorted; empty when the folder cannot be read.
    std::vector<std::string> contentsOfDirectory(const std::string& path) const;
    // Relative paths of every entry below the folder, recursively, sorted.
    std::vector<std::string> subpathsOfDirectory(const std::string& path) const;
    // Removes files and whole folders; fails when nothing is there.
    bool removeItem(const std::string& path) const;
    // Both fail when the destination exists; folders are copied whole.
    bool moveItem(const std::string& from, const std::string& to) const;
    bool copyItem(const std::string& from, const std::string& to) const;
    std::optional<FileAttributes> attributes(const std::string& path) const;

    // Free bytes for an unprivileged user on the volume that holds the path; none when
    // the volume cannot be asked.
    std::optional<uint64_t> volumeAvailableCapacity(const std::string& path) const;
    // The excluded-from-backup mark of a file, kept as the extended attribute
    // "user.excluded-from-backup". False, with the reason in error, when the file
    // system refuses it.
    bool setExcludedFromBackup(const std::string& path, bool excluded, std::string* error = nullptr) const;
    bool isExcludedFromBackup(const std::string& path) const;
};

} // namespace fnd
