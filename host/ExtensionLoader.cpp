/*
 * Finds extensions as folders on disk and turns one into a live Extension. find checks a requested
 * name and yields its paths, openEntry loads the library and looks up its entry function, and load
 * calls that function, checks the table's version, has it make a view controller and has that make
 * the audio unit. open stops after the library step, and available only looks at the disk.
 * Looked-up entries are shared by the whole process behind a mutex.
 */
#include "host/ExtensionLoader.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

#include <dlfcn.h>
#include <sys/stat.h>

#include "audiounit/ExtensionEntry.h"
#include "foundation/Bundle.h"

// The leak checker option that hosts loading extensions need is in program/LeakCheckerTlsOptions.cpp.

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSuffix = "AUv3";
constexpr const char* kDefaultManufacturer = "Srvk";

// The name becomes part of a path. Allowing only ASCII letters, digits, '_' and '-' keeps
// separators and dots out, so a name cannot point to another folder; the ranges are spelled out so
// that the result does not depend on the locale.
bool isPlainName(const std::string& name) {
    if (name.empty() || name.size() > 64)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

// The text must be longer than the suffix, so cutting the suffix off leaves at least one
// character: "TavernAUv3" passes, "AUv3" alone does not.
bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() > suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool isDirectory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool isFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// For the name Tavern the folder is TavernAUv3 and the library inside it libTavernAUv3.so.
ExtensionInfo infoFor(const fs::path& directory, const std::string& name) {
    const fs::path bundle = directory / (name + kSuffix);
    return {name, bundle.string(), (bundle / ("lib" + name + kSuffix + ".so")).string()};
}

#if defined(SORVIK_ONE_EXTENSION_PER_PROCESS)
// The library file, by device and inode: one reached through a link is the same library.
struct LibraryIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const LibraryIdentity&) const = default;
};

std::optional<LibraryIdentity> identityOf(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return LibraryIdentity{status.st_dev, status.st_ino};
}
#endif

// Libraries stay loaded for the life of the process: objects and callbacks made by
// an extension may outlive its Extension object, and unloading code that registered
// thread-local or exit-time destructors is unsafe. The entry is looked up here too.
//
// With SORVIK_ONE_EXTENSION_PER_PROCESS (the sanitizer build, where extensions link the
// shared code and so share its per-process objects: the registered descriptor, the main
// bundle, run loop, notification centre, user defaults, document path) a process holds
// one extension: another is refused before its library is opened, so it can change
// nothing of the first one's. Hosts that load several load each in a child process
// (host/ChildProcess.h).
SorvikExtensionEntryFunction openEntry(const std::string& path, std::string& error) {
    static std::mutex mutex;
    static std::map<std::string, SorvikExtensionEntryFunction> entries;
    std::lock_guard lock(mutex);
    if (auto it = entries.find(path); it != entries.end())
        return it->second;
#if defined(SORVIK_ONE_EXTENSION_PER_PROCESS)
    static std::optional<LibraryIdentity> held;
    static std::string heldPath;
    const auto identity = identityOf(path);
    // A library that cannot be identified differs from the held one and is refused too, while the
    // held library reached by another path passes.
    if (held && identity != held) {
        error = "cannot load '" + path + "': this process holds the extension '" + heldPath +
                "', and in this build (extensions sharing the host's code) a process holds one extension; "
                "load each in a process of its own";
        return nullptr;
    }
#endif
    dlerror();
    // RTLD_NOW resolves the functions the library needs at once, so a missing one is a load error
    // with a reason rather than a failure at a later call. RTLD_LOCAL keeps its symbols from
    // serving libraries loaded later, which matters as the extensions export the same entry name.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        error = "cannot load '" + path + "': " + (reason ? reason : "unknown error");
        return nullptr;
    }
    auto entry = reinterpret_cast<SorvikExtensionEntryFunction>(dlsym(handle, SORVIK_EXTENSION_ENTRY_NAME));
    if (!entry) {
        error = "'" + path + "' does not export " SORVIK_EXTENSION_ENTRY_NAME;
        return nullptr;
    }
#if defined(SORVIK_ONE_EXTENSION_PER_PROCESS)
    if (!held) {
        held = identity;
        heldPath = path;
    }
#endif
    // Only successes are entered, so a path that failed is tried again on the next call.
    entries[path] = entry;
    return entry;
}

} // namespace

// Extensions get absolute bundle paths, whatever the working folder is later.
ExtensionLoader::ExtensionLoader(std::string directory) : directory_(std::move(directory)) {
    std::error_code ec;
    // With the working folder /srv/host, "../ext" becomes "/srv/ext". An empty directory stays
    // empty instead of turning into the working folder, and find then reports it as not existing.
    if (auto absolute = fs::absolute(directory_, ec); !ec && !directory_.empty())
        directory_ = absolute.lexically_normal().string();
}

std::string ExtensionLoader::defaultDirectory() {
    std::error_code ec;
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return "extensions";
    // The first parent drops the file name and the second its folder: /opt/sorvik/bin/sorvik-host
    // gives /opt/sorvik/extensions.
    return (executable.parent_path().parent_path() / "extensions").string();
}

std::vector<ExtensionInfo> ExtensionLoader::available() const {
    std::vector<ExtensionInfo> found;
    std::error_code ec;
    // A folder that cannot be read gives an empty list, and an error on the way ends the loop with
    // what was found so far; neither throws. Directory order is unspecified, hence the sort at the
    // end.
    for (fs::directory_iterator it(directory_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string folder = it->path().filename().string();
        if (!endsWith(folder, kSuffix))
            continue;
        const std::string name = folder.substr(0, folder.size() - std::string(kSuffix).size());
        if (!isPlainName(name))
            continue;
        ExtensionInfo info = infoFor(directory_, name);
        if (isDirectory(info.bundlePath) && isFile(info.libraryPath))
            found.push_back(std::move(info));
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return found;
}

// Takes the name with or without the suffix. The checks run from the extension folder inward, so
// the message names the outermost thing that is missing.
std::optional<ExtensionInfo> ExtensionLoader::find(const std::string& requested, std::string& error) const {
    std::string name = requested;
    if (endsWith(name, kSuffix))
        name.resize(name.size() - std::string(kSuffix).size());
    if (!isPlainName(name)) {
        error = "invalid extension name '" + requested + "'";
        return std::nullopt;
    }
    if (!isDirectory(directory_)) {
        error = "extension folder '" + directory_ + "' does not exist";
        return std::nullopt;
    }
    ExtensionInfo info = infoFor(directory_, name);
    if (!isDirectory(info.bundlePath)) {
        error = "unknown extension '" + requested + "' (no folder '" + info.bundlePath + "')";
        return std::nullopt;
    }
    if (!isFile(info.libraryPath)) {
        error = "extension '" + name + "' has no library '" + info.libraryPath + "'";
        return std::nullopt;
    }
    return info;
}

au::ComponentDescription ExtensionLoader::componentDescription(const ExtensionInfo& info,
                                                               std::string* componentName) {
    // The name supplies defaults, so Tavern starts with a subtype made from "Tave". The first
    // AudioComponents entry may then replace each code on its own, but only with a text exactly
    // four characters long; if that entry is no dictionary, the defaults stand.
    au::ComponentDescription description;
    description.componentType = au::kAudioUnitType_MusicDevice;
    description.componentSubType = au::fourCharCode(info.name.substr(0, 4));
    description.componentManufacturer = au::fourCharCode(kDefaultManufacturer);
    if (componentName)
        *componentName = "Sorvik: " + info.name;

    fnd::Bundle bundle(info.bundlePath);
    const fnd::Value& components = bundle.objectForInfoDictionaryKey("AudioComponents");
    const fnd::Value& first = components.at(0);
    if (!first.isDictionary())
        return description;
    auto code = [&](const char* key, au::FourCharCode& out) {
        const std::string text = first[key].asString();
        if (text.size() == 4)
            out = au::fourCharCode(text);
    };
    code("type", description.componentType);
    code("subtype", description.componentSubType);
    code("manufacturer", description.componentManufacturer);
    if (componentName && first["name"].isString())
        *componentName = first["name"].asString();
    return description;
}

// Finds the library's entry without calling it, so no view controller or audio unit is made. The
// library stays in the process afterwards.
bool ExtensionLoader::open(const std::string& requested, std::string& error) const {
    const auto info = find(requested, error);
    return info && openEntry(info->libraryPath, error) != nullptr;
}

std::unique_ptr<Extension> ExtensionLoader::load(const std::string& requested, std::string& error) const {
    const auto info = find(requested, error);
    if (!info)
        return nullptr;
    const auto entry = openEntry(info->libraryPath, error);
    if (!entry)
        return nullptr;

    // The calls in this block run the extension's own code, so whatever they throw is turned into
    // an error line here instead of leaving the method.
    try {
        const SorvikExtensionInterface* interface = entry();
        // A table newer than the host is refused as well as one too old, and the version is tested
        // before createViewController is read.
        if (!interface || interface->version < kSorvikExtensionInterfaceMinimumVersion ||
            interface->version > kSorvikExtensionInterfaceVersion || !interface->createViewController) {
            error = "extension '" + info->name + "' has an incompatible entry (interface version " +
                    std::to_string(interface ? interface->version : 0) + ", host " +
                    std::to_string(kSorvikExtensionInterfaceVersion) + ")";
            return nullptr;
        }
        // Declared before the audio unit, so on an early exit it is released after it, the order
        // ~Extension keeps too.
        std::shared_ptr<au::ViewController> viewController(
            interface->createViewController(info->bundlePath.c_str()));
        if (!viewController) {
            error = "extension '" + info->name + "' made no view controller";
            return nullptr;
        }
        std::string componentName;
        const auto description = componentDescription(*info, &componentName);
        std::string reason;
        auto audioUnit = viewController->createAudioUnitWithComponentDescription(description, &reason);
        if (!audioUnit) {
            error =
                "extension '" + info->name + "' made no audio unit" + (reason.empty() ? "" : ": " + reason);
            return nullptr;
        }
        // A name the unit already has wins over the one from the bundle.
        if (!audioUnit->componentName())
            audioUnit->setComponentName(componentName);
        return std::make_unique<Extension>(info->name, info->bundlePath, interface, std::move(viewController),
                                           std::move(audioUnit));
    } catch (const std::exception& e) {
        error = "extension '" + info->name + "' failed to load: " + e.what();
    } catch (...) {
        error = "extension '" + info->name + "' failed to load";
    }
    return nullptr;
}

} // namespace host
