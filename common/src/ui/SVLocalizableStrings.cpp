/*
 * Finds a text by reducing the first preferred language to its code and reading that language's
 * folder in the main bundle. English is tried when the folder or the text is missing.
 */
#include "ui/SVLocalizableStrings.h"

#include "foundation/Bundle.h"

std::string SVLocalizableStrings::retrievePreferredLanguage()
{
    const auto languages = fnd::Bundle::preferredLanguages();
    if (languages.empty())
        return "en";
    const std::string& first = languages.front();
    // Without a hyphen, find() gives npos and the whole tag is kept, so "ja" stays "ja".
    const std::string code = first.substr(0, first.find('-'));
    return code.empty() ? "en" : code;
}

bool SVLocalizableStrings::isPreferredLanguageJapanese() { return retrievePreferredLanguage() == "ja"; }

std::optional<std::string> SVLocalizableStrings::retrieveLocalizableString(const std::string& key,
                                                                           const std::string& lang)
{
    // The code comes from the environment: it must name a folder of the bundle, never a path.
    if (lang.empty() || lang.find('/') != std::string::npos || lang.find("..") != std::string::npos)
        return std::nullopt;
    const std::string folder = fnd::Bundle::main().pathForResource(lang, "lproj");
    if (folder.empty())
        return std::nullopt;
    const fnd::Bundle bundle(folder);
    return bundle.localizedString(key, "");
}

std::optional<std::string> SVLocalizableStrings::localizableString(const std::string& key)
{
    auto text = retrieveLocalizableString(key, retrievePreferredLanguage());
    // A result equal to the key counts as missing. If English lacks the text as well, the caller
    // gets the key or nothing.
    if (!text || *text == key)
        text = retrieveLocalizableString(key, "en");
    return text;
}
