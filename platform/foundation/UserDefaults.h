// Persistent key/value settings, stored as JSON text.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "foundation/Value.h"

namespace fnd {

class UserDefaults {
public:
    // The app's own settings, in <library>/Preferences/standard.json.
    static UserDefaults& standard();
    // A named suite, in <library>/Preferences/<suite>.json; a suite named after an
    // app group ("group.…") lives in that group's container instead.
    explicit UserDefaults(std::string suiteName);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    void set(const std::string& key, const Value& value);
    Value valueForKey(const std::string& key) const;
    bool hasKey(const std::string& key) const;
    int64_t integerForKey(const std::string& key) const;
    bool boolForKey(const std::string& key) const;
    float floatForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    std::string stringForKey(const std::string& key) const;
    void removeObjectForKey(const std::string& key);
    // Writes pending changes; true when the file is up to date.
    bool synchronize();
    // Values used when a key was never set.
    void registerDefaults(const Value::Dictionary& defaults);

    const std::string& suiteName() const { return suite_; }
    std::string filePath() const;

private:
    UserDefaults(std::string suiteName, bool standard);
    void load_();
    bool save_();

    std::string suite_;
    bool standard_ = false;
    std::string path_;
    mutable std::mutex mutex_;
    Value::Dictionary values_;
    Value::Dictionary registered_;
    bool dirty_ = false;
};

} // namespace fnd
