// Texts in the user's preferred language, looked up in the extension's own
// "<language>.lproj" folders, with English as the fallback. Reads the bundle on every call.
#pragma once

#include <optional>
#include <string>

class SVLocalizableStrings {
public:
    // The language part of the first preferred language ("pt-BR" gives "pt"); "en" when none.
    static std::string retrievePreferredLanguage();
    static bool isPreferredLanguageJapanese();
    // The text of `key` in `lang`; the key itself when missing there; nothing when the
    // bundle has no folder for the language.
    static std::optional<std::string> retrieveLocalizableString(const std::string& key, const std::string& lang);
    // The text in the preferred language, else in English.
    static std::optional<std::string> localizableString(const std::string& key);
};
