// A bundle is a folder whose resources live in <folder>/Resources/ (or, for a flat
// bundle such as a language folder, in the folder itself).
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/Value.h"

namespace fnd {

class Bundle {
public:
    explicit Bundle(std::string path);
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    // The process-wide bundle of the running program (by default the executable's
    // folder); the host and tests point it elsewhere.
    static Bundle& main();
    static void setMain(const std::string& path);

    std::string bundlePath() const;
    std::string resourcePath() const;

    // Full path of <name>[.<type>] in the resources (optionally in a subfolder), or
    // "" when absent. `name` may carry the extension itself, then `type` is empty.
    // Names that would leave the resource folder ("..", absolute paths) give "".
    std::string pathForResource(const std::string& name, const std::string& type,
                                const std::string& subdirectory = "") const;
    // Every resource with the extension `type` (all entries when empty), sorted.
    std::vector<std::string> pathsForResources(const std::string& type,
                                               const std::string& subdirectory = "") const;

    // Looks `key` up in <Resources>/<language>.lproj/<table>.strings, then in
    // <Resources>/<table>.strings; the table defaults to "Localizable". A missing key
    // gives `value` when it is not empty, else the key.
    std::string localizedString(const std::string& key, const std::string& value = "",
                                const std::string& table = "") const;
    void setLanguage(const std::string& language); // "en" until set
    std::string language() const;

    // Entries of <folder>/Info.json (version, identifier, ...); null when absent.
    Value objectForInfoDictionaryKey(const std::string& key) const;

    // The user's preferred languages, most preferred first ("pt-BR", "en"), from
    // LANGUAGE / LC_ALL / LC_MESSAGES / LANG unless set.
    static std::vector<std::string> preferredLanguages();
    static void setPreferredLanguages(std::vector<std::string> languages);

    // Parses the "key" = "value"; text format (comments, escapes, UTF-16 with a BOM).
    static std::map<std::string, std::string> parseStrings(const std::string& text);

private:
    void setPath_(const std::string& path);
    std::string resourcePathLocked_() const;
    const std::map<std::string, std::string>& tableLocked_(const std::string& file) const;

    mutable std::mutex mutex_;
    std::string path_;
    std::string language_ = "en";
    mutable std::map<std::string, std::map<std::string, std::string>> tables_;
    mutable bool infoLoaded_ = false;
    mutable Value info_;
};

} // namespace fnd
