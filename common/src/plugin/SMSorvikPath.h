// The registry of the extension's well-known directories and data files, looked up by key.
#pragma once

#include <map>
#include <optional>
#include <string>

inline constexpr char nsSorvikDirectory_Documents[] = "kSorvikDirectory_Documents";
inline constexpr char nsSorvikDirectory_Library[] = "kSorvikDirectory_Library";
inline constexpr char nsSorvikDirectory_Resource[] = "kSorvikDirectory_Resource";
inline constexpr char nsSorvikDirectory_FactorySample[] = "kSorvikDirectory_FactorySample";
inline constexpr char nsSorvikDirectory_Projects[] = "kSorvikDirectory_Projects";
inline constexpr char nsSorvikDirectory_EditBuffer[] = "kSorvikDirectory_EditBuffer";
inline constexpr char nsSorvikDirectory_UserProgram[] = "kSorvikDirectory_UserPrograms";
inline constexpr char nsSorvikDirectory_UserSample[] = "kSorvikDirectory_UserSample";
inline constexpr char nsSorvikDirectory_UserCCMap[] = "kSorvikDirectory_UserCCMap";
inline constexpr char nsSorvikPath_Macro[] = "kSorvikPath_Macro";
inline constexpr char nsSorvikPath_FactoryTwoProgram[] = "kSorvikPath_FactoryTwoProgram";
inline constexpr char nsSorvikPath_FactoryCCMap[] = "kSorvikPath_FactoryCCMap";
inline constexpr char nsSorvikPath_FactoryNativeMap[] = "kSorvikPath_FactoryNativeMap";
inline constexpr char nsSorvikPath_UserProgram[] = "kSorvikPath_UserProgram";
inline constexpr char nsSorvikPath_UserCCMap[] = "kSorvikPath_UserCCMap";
inline constexpr char nsSorvikPath_ActiveCCMap[] = "kSorvikPath_ActiveCCMap";

// The suite's shared app-group container, reachable by every extension and sibling app.
inline constexpr char kSorvikAppGroupIdentifier[] = "group.com.sorvik.shared";

class SMSorvikPath {
public:
    static SMSorvikPath& sharedInstance();

    // Both lock one process-wide recursive mutex, so any thread may call them.
    static std::optional<std::string> directoryForKey(const std::string& key);
    static std::optional<std::string> pathForKey(const std::string& key, const std::string& name);

    // An empty group identifier stands for a platform without a shared container.
    explicit SMSorvikPath(std::string appGroupIdentifier = kSorvikAppGroupIdentifier);

    // Directories are served from the cache while they exist and the container root is
    // the one they were computed under; otherwise they are computed again. File paths are
    // computed on every call. Neither locks.
    std::optional<std::string> cachedDirectoryForKey(const std::string& key);
    std::optional<std::string> internalPathForKey(const std::string& key, const std::string& name);

private:
    std::optional<std::string> documentsDirectory() const;
    std::optional<std::string> libraryDirectory() const;
    std::optional<std::string> resourceDirectory() const;
    std::optional<std::string> factorySampleDirectory() const;
    std::optional<std::string> projectsDirectory() const;
    std::optional<std::string> editBufferDirectory() const;
    std::optional<std::string> userProgramDirectory() const;
    std::optional<std::string> userSampleDirectory() const;
    std::optional<std::string> userCCMapDirectory() const;
    std::optional<std::string> userLibraryDirectory() const;
    std::optional<std::string> userLibrarySubdirectory_(const char* folder) const;

    std::optional<std::string> macroPathForName(const std::string& name) const;
    std::optional<std::string> factoryTwoPathForName(const std::string& name) const;
    std::optional<std::string> factoryCCMapPathForName(const std::string& name) const;
    std::optional<std::string> factoryNativeMapPathForName(const std::string& name) const;
    std::optional<std::string> userProgramPathForKey(const std::string& key, const std::string& name);
    std::optional<std::string> userCCMapPathForName(const std::string& name);
    std::optional<std::string> activeCCMapPathForName(const std::string& name);
    std::optional<std::string> bundleResource_(const std::string& name) const;

    struct CachedDirectory {
        std::string directory;
        std::string root; // the container root and main bundle when it was computed
    };
    std::map<std::string, CachedDirectory> cache_;
    std::string appGroupIdentifier_;
};
