// The editor's message texts by index, in Japanese when the user's first preferred
// language is Japanese and in English otherwise. The texts belong to the hosting
// extension: its main bundle's "ja.lproj" and "en.lproj" string tables, keyed by the
// message keys of this class.
#pragma once

#include <string>

class Q9LocalizedMessage {
public:
    // The text of message `index`; empty for an index outside 0..38 or a key the table lacks.
    static std::string getText(int index);
    // The text of `key` in the main bundle's "<lang>.lproj" tables; empty when missing.
    static std::string retrieveLocalizableString(const std::string& key, const std::string& lang);
    // The first preferred language without its region ("ja" from "ja-JP"); "en" when none.
    static std::string retrievePreferredLanguage();
    static bool isPreferredLanguageJapanese();
};
