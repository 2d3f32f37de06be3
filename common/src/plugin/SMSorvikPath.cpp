/*
 * Turns string keys into folder and file paths, giving an empty optional for an unknown key or a
 * lookup that finds nothing. The static entry points take one lock and forward to the shared
 * instance. Directory keys go through a cache and then a table of lookup methods, file keys
 * through a chain of comparisons. Paths of user files come back through the directory cache, while
 * factory files are looked up in the main bundle. Some lookups also create the folder they name,
 * so asking for a path can change the disk.
 */
#include "plugin/SMSorvikPath.h"

#include <filesystem>
#include <mutex>

#include "foundation/Bundle.h"
#include "foundation/Containers.h"
#include "plugin/LoadProblems.h"
#include "plugin/SMDirectoryHelper.h"
#include "plugin/SorvikPath.h"

using namespace SorvikPath::Utility;

namespace {

// Guards the shared instance's cache. Being recursive, it lets a thread that already holds it
// enter either static method again without a deadlock.
std::recursive_mutex registryMutex;

std::optional<std::string> nonEmpty(std::string path) {
    if (path.empty())
        return std::nullopt;
    return path;
}

// An instrument name must stay one path component, so it can never lead out of the folder
// it is placed in.
bool isPlainName(const std::string& name) {
    // The NUL test matters because C file calls stop reading there, so a longer name would be cut
    // short. Only the whole names "." and ".." are refused; "a..b" passes.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// The samples folders are where sounds come from: one that is not a folder (a file in the
// place of the container or of the folder itself) leaves the samples silent.
std::optional<std::string> samplesFolder(std::optional<std::string> folder, const char* what) {
    std::error_code ec;
    // With an error code, a failed check counts as "not a folder" instead of throwing. The path is
    // still returned after the report, and an empty optional passes through with no report.
    if (folder && !std::filesystem::is_directory(*folder, ec)) {
        const std::string problem = std::string("the ") + what + " folder " + *folder + " is not a folder";
        velmar::sorvik::plugin::LoadProblems::reportAndPrint(problem);
    }
    return folder;
}

} // namespace

SMSorvikPath& SMSorvikPath::sharedInstance() {
    static SMSorvikPath instance;
    return instance;
}

std::optional<std::string> SMSorvikPath::directoryForKey(const std::string& key) {
    // The lock is held for the whole lookup, including any folder creation. The result is a copy,
    // so later changes to the cache cannot touch it.
    std::lock_guard<std::recursive_mutex> lock(registryMutex);
    return sharedInstance().cachedDirectoryForKey(key);
}

std::optional<std::string> SMSorvikPath::pathForKey(const std::string& key, const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(registryMutex);
    return sharedInstance().internalPathForKey(key, name);
}

SMSorvikPath::SMSorvikPath(std::string appGroupIdentifier)
    : appGroupIdentifier_(std::move(appGroupIdentifier)) {}

std::optional<std::string> SMSorvikPath::cachedDirectoryForKey(const std::string& key) {
    // A folder that went away, or one under a container root or main bundle that has moved
    // since, is looked up again (which makes it anew where the lookup makes folders).
    const std::string root = fnd::Containers::root() + '\n' + fnd::Bundle::main().bundlePath();
    // The root string joins the container root and the bundle path, so a change in either makes
    // the entry stale.
    if (auto cached = cache_.find(key); cached != cache_.end()) {
        bool isDirectory = false;
        if (cached->second.root == root && FileExistsAtPath(cached->second.directory, isDirectory) && isDirectory)
            return cached->second.directory;
        // Dropping the entry before the new lookup means that a lookup that fails leaves no old
        // path behind.
        cache_.erase(cached);
    }

    using Operation = std::optional<std::string> (SMSorvikPath::*)() const;
    // One lookup method per directory key. A new directory key needs a row here, or it is treated
    // as unknown.
    static const std::map<std::string, Operation> operations = {
        {nsSorvikDirectory_Documents, &SMSorvikPath::documentsDirectory},
        {nsSorvikDirectory_Library, &SMSorvikPath::libraryDirectory},
        {nsSorvikDirectory_Resource, &SMSorvikPath::resourceDirectory},
        {nsSorvikDirectory_FactorySample, &SMSorvikPath::factorySampleDirectory},
        {nsSorvikDirectory_Projects, &SMSorvikPath::projectsDirectory},
        {nsSorvikDirectory_EditBuffer, &SMSorvikPath::editBufferDirectory},
        {nsSorvikDirectory_UserProgram, &SMSorvikPath::userProgramDirectory},
        {nsSorvikDirectory_UserSample, &SMSorvikPath::userSampleDirectory},
        {nsSorvikDirectory_UserCCMap, &SMSorvikPath::userCCMapDirectory},
    };
    auto operation = operations.find(key);
    if (operation == operations.end())
        return std::nullopt;
    std::optional<std::string> directory = (this->*operation->second)();
    // An empty result is not stored, so the next call tries again. A path that is no folder may be
    // stored, but the check above rejects it on the next call.
    if (directory)
        cache_[key] = CachedDirectory{*directory, root};
    return directory;
}

std::optional<std::string> SMSorvikPath::internalPathForKey(const std::string& key, const std::string& name) {
    // Tested before the key is looked at, so the rule covers each file key: "../x" gives nothing
    // whichever key comes with it.
    if (!isPlainName(name))
        return std::nullopt;
    if (key == nsSorvikPath_Macro)
        return macroPathForName(name);
    if (key == nsSorvikPath_FactoryTwoProgram)
        return factoryTwoPathForName(name);
    if (key == nsSorvikPath_FactoryCCMap)
        return factoryCCMapPathForName(name);
    if (key == nsSorvikPath_FactoryNativeMap)
        return factoryNativeMapPathForName(name);
    if (key == nsSorvikPath_UserProgram)
        return userProgramPathForKey(key, name);
    if (key == nsSorvikPath_UserCCMap)
        return userCCMapPathForName(name);
    if (key == nsSorvikPath_ActiveCCMap)
        return activeCCMapPathForName(name);
    return std::nullopt;
}

std::optional<std::string> SMSorvikPath::documentsDirectory() const {
    return nonEmpty(fnd::Containers::documents());
}

std::optional<std::string> SMSorvikPath::libraryDirectory() const {
    return nonEmpty(fnd::Containers::library());
}

// The folder the bundle's resource files sit in, which is where data folders are joined on.
std::optional<std::string> SMSorvikPath::resourceDirectory() const {
    return nonEmpty(fnd::Bundle::main().resourcePath());
}

// Prefers the shared container, where a container "/group" gives "/group/Sorvik3/factory samples",
// and falls back to the library folder when there is no container.
std::optional<std::string> SMSorvikPath::factorySampleDirectory() const {
    std::string container =
        appGroupIdentifier_.empty() ? std::string() : fnd::Containers::appGroupContainer(appGroupIdentifier_);
    if (!container.empty()) {
        std::string directory = Join(Join(container, "Sorvik3"), "factory samples");
        // The result is not needed here, because samplesFolder checks the path next and reports it
        // if it is still no folder.
        SMDirectoryHelper::ensureDirectory(directory, true);
        return samplesFolder(directory, "factory sample");
    }
    std::optional<std::string> library = libraryDirectory();
    if (!library)
        return std::nullopt;
    // Unlike the container path, this one is neither created nor checked here.
    return Join(*library, "factory samples");
}

std::optional<std::string> SMSorvikPath::projectsDirectory() const {
    return documentsDirectory();
}

std::optional<std::string> SMSorvikPath::editBufferDirectory() const {
    return userLibrarySubdirectory_("EditBuffer");
}

std::optional<std::string> SMSorvikPath::userProgramDirectory() const {
    return userLibrarySubdirectory_("User Programs");
}

// The user's samples share the documents folder with the projects; only this lookup reports it
// when it is not a folder.
std::optional<std::string> SMSorvikPath::userSampleDirectory() const {
    return samplesFolder(documentsDirectory(), "user sample");
}

std::optional<std::string> SMSorvikPath::userCCMapDirectory() const {
    return userLibrarySubdirectory_("CC Maps");
}

std::optional<std::string> SMSorvikPath::userLibraryDirectory() const {
    return libraryDirectory();
}

// Gives "CC Maps" under a library "/lib" as "/lib/CC Maps", creating it on the way. A file of that
// name is moved aside, not overwritten.
std::optional<std::string> SMSorvikPath::userLibrarySubdirectory_(const char* folder) const {
    std::optional<std::string> library = userLibraryDirectory();
    if (!library)
        return std::nullopt;
    std::string directory = Join(*library, folder);
    // A folder that cannot be made still gives its path; writing into it then fails visibly.
    SMDirectoryHelper::ensureDirectory(directory, true);
    return directory;
}

// An empty path from the bundle becomes an empty optional, which the factory lookups pass on
// before they join anything to it.
std::optional<std::string> SMSorvikPath::bundleResource_(const std::string& name) const {
    return nonEmpty(fnd::Bundle::main().pathForResource(name, ""));
}

std::optional<std::string> SMSorvikPath::macroPathForName(const std::string& name) const {
    return bundleResource_(name);
}

// The name "A" gives "A/Factory2.prog" inside the programs folder. Only that outer folder is
// looked up, so the file itself may be absent.
std::optional<std::string> SMSorvikPath::factoryTwoPathForName(const std::string& name) const {
    std::optional<std::string> programs = bundleResource_("Additional Programs");
    if (!programs)
        return std::nullopt;
    return Join(Join(*programs, name), "Factory2.prog");
}

// The name serves twice, as folder and as file: "A" gives "A.ccmap" inside the resource folder
// "A". Whether the file exists is not checked.
std::optional<std::string> SMSorvikPath::factoryCCMapPathForName(const std::string& name) const {
    std::optional<std::string> folder = bundleResource_(name);
    if (!folder)
        return std::nullopt;
    return Join(*folder, name + ".ccmap");
}

std::optional<std::string> SMSorvikPath::factoryNativeMapPathForName(const std::string& name) const {
    std::optional<std::string> folder = bundleResource_(name);
    if (!folder)
        return std::nullopt;
    return Join(*folder, name + ".native_mode_map");
}

// Goes through the cache, so the folder is made again if it has gone away. "A" gives
// "A_User.prog", and the path is returned whether or not that file exists yet.
std::optional<std::string> SMSorvikPath::userProgramPathForKey(const std::string&, const std::string& name) {
    std::optional<std::string> directory = cachedDirectoryForKey(nsSorvikDirectory_UserProgram);
    if (!directory)
        return std::nullopt;
    return Join(*directory, name + "_User.prog");
}

std::optional<std::string> SMSorvikPath::userCCMapPathForName(const std::string& name) {
    std::optional<std::string> directory = cachedDirectoryForKey(nsSorvikDirectory_UserCCMap);
    if (!directory)
        return std::nullopt;
    return Join(*directory, name + ".ccmap");
}

// The user's map wins over the factory map of the same name. Since the file is checked on each
// call, removing it brings the factory map back at the next lookup.
std::optional<std::string> SMSorvikPath::activeCCMapPathForName(const std::string& name) {
    std::optional<std::string> user = userCCMapPathForName(name);
    bool isDirectory = false;
    // A folder standing at the user's path does not count as a map, so the factory path is given
    // then too.
    if (user && FileExistsAtPath(*user, isDirectory) && !isDirectory)
        return user;
    return factoryCCMapPathForName(name);
}
