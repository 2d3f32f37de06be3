// A fresh folder under the system's temporary directory, removed with its contents.
#pragma once

#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

// Removes `path` with its contents when the process that asked ends (a child forked from it
// leaves it alone): for a folder a test process keeps for its whole life, such as the
// container root the shared code holds on to.
inline void removeAtExit(const std::filesystem::path& path) {
    struct Folders {
        std::mutex mutex;
        std::vector<std::filesystem::path> paths;
        pid_t owner = ::getpid();
        ~Folders() {
            if (::getpid() != owner)
                return;
            std::error_code ec;
            for (const auto& path : paths)
                std::filesystem::remove_all(path, ec);
        }
    };
    static Folders folders;
    std::lock_guard lock(folders.mutex);
    folders.paths.push_back(path);
}

// A fresh folder under the system's temporary directory, named after `prefix`, for the rest
// of the process: removed when it ends (removeAtExit). Empty when none could be made.
inline std::filesystem::path processFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    removeAtExit(pattern);
    return pattern;
}

class TempDir {
public:
    TempDir() {
        std::random_device random;
        const auto base = std::filesystem::temp_directory_path();
        do {
            path_ = base / ("fnd-test-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(path_));
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string path() const { return path_.string(); }
    std::string operator/(const std::string& relative) const { return (path_ / relative).string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};
