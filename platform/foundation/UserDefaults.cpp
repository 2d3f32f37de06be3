/*
 * Keeps settings in memory and mirrors them to one JSON file per suite. A set, or the removal of a
 * stored key, rewrites the whole file at once; reads try the stored values first, then the
 * registered defaults, which are never written. One mutex guards the maps, the path and the dirty
 * flag, and outside the constructor load_ and save_ rely on their caller holding it. The flag
 * stays set after a failed write, so synchronize, the destructor or a path change tries again.
 */
#include "foundation/UserDefaults.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "foundation/Containers.h"
#include "foundation/Data.h"
#include "foundation/FileManager.h"
#include "foundation/JsonReader.h"
#include "foundation/JsonWriter.h"

namespace fnd {

namespace {

constexpr const char* kStandardName = "standard";

// Suite names become file names: anything but letters, digits, '.', '-' and '_'
// is replaced, and a leading dot too, so a name never leaves the folder.
std::string fileNameFor(const std::string& suite) {
    // The substitute for an empty suite also guarantees that front() below has a character to look
    // at. As an example, "../a b" first becomes ".._a_b" and ends as "_._a_b.json".
    std::string name = suite.empty() ? std::string(kStandardName) : suite;
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '-' || c == '_';
        if (!plain)
            c = '_';
    }
    if (name.front() == '.')
        name.front() = '_';
    return name + ".json";
}

bool isAppGroup(const std::string& suite) {
    return suite.rfind("group.", 0) == 0;
}

std::string pathFor(const std::string& suite, bool standard) {
    if (standard)
        return Containers::preferences() + "/" + fileNameFor(kStandardName);
    if (isAppGroup(suite)) {
        // An empty result means there is no container for the group; the suite then falls through
        // to the app's own preferences folder.
        const std::string group = Containers::appGroupContainer(suite);
        if (!group.empty()) {
            const std::string folder = group + "/Library/Preferences";
            FileManager::defaultManager().createDirectory(folder, true);
            return folder + "/" + fileNameFor(suite);
        }
    }
    return Containers::preferences() + "/" + fileNameFor(suite);
}

} // namespace

UserDefaults& UserDefaults::standard() {
    static UserDefaults defaults(kStandardName, true);
    // Follow a change of the containers' root (tests give each case its own).
    std::lock_guard lock(defaults.mutex_);
    const std::string path = pathFor(defaults.suite_, true);
    if (path != defaults.path_) {
        // Pending changes belong to the old file, so they are written before path_ moves on; load_
        // then clears the map. Registered defaults survive the switch.
        if (defaults.dirty_)
            defaults.save_();
        defaults.path_ = path;
        defaults.load_();
    }
    return defaults;
}

UserDefaults::UserDefaults(std::string suiteName) : UserDefaults(std::move(suiteName), false) {}

UserDefaults::UserDefaults(std::string suiteName, bool standard)
    : suite_(std::move(suiteName)), standard_(standard) {
    path_ = pathFor(suite_, standard_);
    load_();
}

UserDefaults::~UserDefaults() {
    std::lock_guard lock(mutex_);
    if (dirty_)
        save_();
}

std::string UserDefaults::filePath() const {
    std::lock_guard lock(mutex_);
    return path_;
}

void UserDefaults::load_() {
    // Clearing first means that an absent or unreadable file leaves no stored values and nothing
    // pending.
    values_.clear();
    dirty_ = false;
    const auto data = Data::fromFile(path_);
    if (!data)
        return;
    const auto json = readJson(data->bytes());
    if (!json.is_object()) {
        std::fprintf(stderr, "settings file %s is not readable; starting with defaults\n", path_.c_str());
        return;
    }
    // asDictionary returns a reference into a temporary, which lives until the end of this
    // statement, just long enough for the copy.
    values_ = Value::fromTaggedJson(json).asDictionary();
}

bool UserDefaults::save_() {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : values_)
        object[key] = value.toTaggedJson();
    const std::string text = writeJson(object);
    if (!Data::fromString(text).writeToFile(path_, true)) {
        std::fprintf(stderr, "could not write settings file %s\n", path_.c_str());
        return false;
    }
    // Reached only after a successful write, so a failure keeps the changes marked as pending.
    dirty_ = false;
    return true;
}

void UserDefaults::set(const std::string& key, const Value& value) {
    std::lock_guard lock(mutex_);
    // Null is never stored: setting it removes the key, and later reads see the registered default
    // again, if there is one.
    if (value.isNull())
        values_.erase(key);
    else
        values_[key] = value;
    dirty_ = true;
    save_();
}

Value UserDefaults::valueForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (const auto it = values_.find(key); it != values_.end())
        return it->second;
    if (const auto it = registered_.find(key); it != registered_.end())
        return it->second;
    return Value();
}

bool UserDefaults::hasKey(const std::string& key) const {
    // A registered default counts too, so true does not mean that the key was stored.
    return !valueForKey(key).isNull();
}

int64_t UserDefaults::integerForKey(const std::string& key) const {
    return valueForKey(key).asInt(0);
}

bool UserDefaults::boolForKey(const std::string& key) const {
    return valueForKey(key).asBool(false);
}

float UserDefaults::floatForKey(const std::string& key) const {
    return valueForKey(key).asFloat(0.0f);
}

double UserDefaults::doubleForKey(const std::string& key) const {
    return valueForKey(key).asDouble(0.0);
}

std::string UserDefaults::stringForKey(const std::string& key) const {
    const Value value = valueForKey(key);
    // Booleans count as numbers here, so a stored true reads as "1"; data, arrays and dictionaries
    // give an empty string.
    return value.isString() || value.isNumber() ? value.asString() : std::string();
}

void UserDefaults::removeObjectForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (values_.erase(key) == 0)
        return;
    dirty_ = true;
    save_();
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    // Pending changes win over the file: they are written without reading it first.
    if (dirty_)
        return save_();
    // Nothing pending: take in what another instance may have written.
    load_();
    return true;
}

void UserDefaults::registerDefaults(const Value::Dictionary& defaults) {
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : defaults)
        registered_[key] = value;
}

} // namespace fnd
