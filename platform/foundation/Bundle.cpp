/*
 * Finds resource files below a bundle folder and looks up translated texts and info values there.
 * Names are checked to be relative and free of ".." before they become part of a path. Text tables
 * pass through toUtf8 and StringsParser on first use and are then cached by file path; the info
 * file is likewise read once, and changing the bundle's path drops both caches. One mutex per
 * bundle guards its path, language and caches, and methods ending in Locked_ expect the caller to
 * hold it. The list of preferred languages is process-wide and has a mutex of its own.
 */
#include "foundation/Bundle.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "foundation/Data.h"
#include "foundation/FileManager.h"
#include "foundation/JsonReader.h"

namespace fs = std::filesystem;

namespace fnd {

namespace {

// A static inside a function is built on first use, so it is ready even for a call made while
// other globals are being initialised.
std::mutex& languagesMutex() {
    static std::mutex mutex;
    return mutex;
}

// Null means that no override was set and the environment decides; an empty list counts as an
// override. Access needs languagesMutex.
std::unique_ptr<std::vector<std::string>>& languagesOverride() {
    static std::unique_ptr<std::vector<std::string>> languages;
    return languages;
}

std::string executableFolder() {
    std::error_code ec;
    // On Linux this link names the running executable. Where it cannot be read, the current folder
    // stands in for the executable's.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return fs::current_path(ec).string();
    return exe.parent_path().string();
}

// "pt_BR.UTF-8" -> "pt-BR"; "C" and "POSIX" name no language.
std::string languageFromLocale(std::string locale) {
    // Cuts the encoding and the modifier. Without either, find_first_of gives npos and the whole
    // name stays.
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX")
        return {};
    for (char& c : locale)
        if (c == '_')
            c = '-';
    return locale;
}

// A relative path inside the resources: no absolute paths, no "..".
bool isContained(const std::string& relative) {
    // An empty path means the resource folder itself. Callers that need a name test for that
    // themselves.
    if (relative.empty())
        return true;
    const fs::path path(relative);
    if (path.is_absolute())
        return false;
    // Compares whole path components, so a name like "a..b" passes while "a/../b" does not.
    for (const auto& part : path)
        if (part == "..")
            return false;
    return true;
}

void appendUtf8(std::string& out, uint32_t cp) {
    // Surrogates and values past U+10FFFF have no UTF-8 form and become the replacement character
    // U+FFFD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        // The lead byte carries the top bits and each following byte six more: U+00E9 becomes C3
        // A9.
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        // Four bytes for values from 0x10000 up: U+1F3B9 becomes F0 9F 8E B9.
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Text tables may be stored as UTF-16 with a byte-order mark; everything else is UTF-8.
std::string toUtf8(const std::string& text) {
    // char may be signed, in which case a plain comparison with 0xEF would never hold.
    const auto byte = [&](size_t i) { return uint8_t(text[i]); };
    if (text.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF)
        return text.substr(3);
    // Too short for a UTF-16 mark, so the two reads below would pass the end.
    if (text.size() < 2)
        return text;
    const bool little = byte(0) == 0xFF && byte(1) == 0xFE;
    const bool big = byte(0) == 0xFE && byte(1) == 0xFF;
    if (!little && !big)
        return text;
    std::string out;
    const auto unit = [&](size_t i) -> uint32_t {
        return little ? uint32_t(byte(i)) | uint32_t(byte(i + 1)) << 8
                      : uint32_t(byte(i)) << 8 | uint32_t(byte(i + 1));
    };
    // Starts behind the mark. An odd byte at the end is ignored, since a unit needs two.
    for (size_t i = 2; i + 1 < text.size(); i += 2) {
        uint32_t cp = unit(i);
        // Joins a surrogate pair: D83C DFB9 gives 0x10000 + (0x3C << 10) + 0x3B9 = 0x1F3B9. A half
        // without its partner stays a surrogate value, which appendUtf8 turns into U+FFFD.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < text.size()) {
            const uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                // Steps over the low half; the loop itself steps over the high one.
                i += 2;
            }
        }
        appendUtf8(out, cp);
    }
    return out;
}

// Reads entries of the form key = value; with one cursor that moves through the text. It keeps a
// reference to the text, which has to outlive the parser.
class StringsParser {
public:
    explicit StringsParser(const std::string& text) : text_(text) {}

    // Stops at the first entry it cannot read and returns the ones completed before it, so a
    // mistake in a table costs the rest of that table but not its beginning.
    std::map<std::string, std::string> parse() {
        std::map<std::string, std::string> entries;
        while (true) {
            skipSpace_();
            if (pos_ >= text_.size())
                break;
            std::string key;
            if (!token_(key))
                break;
            skipSpace_();
            // An entry without '=' stands for itself: the line "Save"; maps Save to Save.
            std::string value = key;
            if (peek_() == '=') {
                ++pos_;
                skipSpace_();
                if (!token_(value))
                    break;
                skipSpace_();
            }
            // An entry counts once its semicolon is seen; a last entry without one is dropped.
            if (peek_() != ';')
                break;
            ++pos_;
            // When a key is repeated, the later value replaces the earlier one.
            entries[key] = value;
        }
        return entries;
    }

private:
    // Gives a zero character at the end of the text, which matches none of the marks the callers
    // look for.
    char peek_() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

    // Treats comments like blanks. A block comment that is never closed swallows the rest of the
    // text.
    void skipSpace_() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++pos_;
            } else if (text_.compare(pos_, 2, "//") == 0) {
                const auto end = text_.find('\n', pos_);
                pos_ = end == std::string::npos ? text_.size() : end + 1;
            } else if (text_.compare(pos_, 2, "/*") == 0) {
                const auto end = text_.find("*/", pos_ + 2);
                pos_ = end == std::string::npos ? text_.size() : end + 2;
            } else {
                break;
            }
        }
    }

    // A slash may be part of an unquoted token, so comments have to be skipped before token_ is
    // called.
    static bool isBare_(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '.' || c == '$' || c == ':' || c == '/' || c == '-';
    }

    bool token_(std::string& out) {
        out.clear();
        if (peek_() != '"') {
            while (pos_ < text_.size() && isBare_(text_[pos_]))
                out += text_[pos_++];
            // Nothing read means no token. A quoted empty string, in contrast, is a valid token
            // and returns true below.
            return !out.empty();
        }
        ++pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"')
                return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last character has nothing to escape, and the string is
            // unterminated anyway.
            if (pos_ >= text_.size())
                return false;
            const char e = text_[pos_++];
            switch (e) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'a':
                out += '\a';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'v':
                out += '\v';
                break;
            case 'u':
            case 'U':
                appendUtf8(out, unicodeEscape_());
                break;
            default:
                // Octal escape of one to three digits, giving a single byte: \101 is 1*64 + 0*8 +
                // 1 = 65, the letter A. Three digits can exceed a byte, so \777, which is 511, is
                // cut to 255.
                if (e >= '0' && e <= '7') {
                    uint32_t v = uint32_t(e - '0');
                    for (int i = 0; i < 2 && peek_() >= '0' && peek_() <= '7'; ++i)
                        v = v * 8 + uint32_t(text_[pos_++] - '0');
                    out += char(v & 0xFF);
                } else {
                    out += e; // \" \\ \' and anything unknown stand for themselves
                }
            }
        }
        return false; // unterminated string
    }

    // Moves the cursor and sets the result on success alone; after a failure the four characters
    // are still there to be read as ordinary text.
    bool hex4_(uint32_t& v) {
        if (pos_ + 4 > text_.size())
            return false;
        uint32_t r = 0;
        for (size_t i = 0; i < 4; ++i) {
            const char c = text_[pos_ + i];
            r <<= 4;
            if (c >= '0' && c <= '9')
                r |= uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                r |= uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                r |= uint32_t(c - 'A' + 10);
            else
                return false;
        }
        pos_ += 4;
        v = r;
        return true;
    }

    uint32_t unicodeEscape_() {
        uint32_t high = 0;
        if (!hex4_(high))
            return 0xFFFD;
        // A value outside the high surrogates is complete. A lone low surrogate also leaves here
        // and is replaced in appendUtf8.
        if (high < 0xD800 || high > 0xDBFF)
            return high;
        // A high surrogate pairs with a following \uDCxx escape.
        if (text_.compare(pos_, 2, "\\u") == 0 || text_.compare(pos_, 2, "\\U") == 0) {
            const size_t saved = pos_;
            pos_ += 2;
            uint32_t low = 0;
            if (hex4_(low) && low >= 0xDC00 && low <= 0xDFFF)
                return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
            pos_ = saved;
        }
        return 0xFFFD;
    }

    const std::string& text_;
    size_t pos_ = 0;
};

} // namespace

Bundle::Bundle(std::string path) : path_(std::move(path)) {}

Bundle& Bundle::main() {
    static Bundle bundle(executableFolder());
    return bundle;
}

void Bundle::setMain(const std::string& path) {
    // Changes the one main bundle in place, so references obtained from main() earlier see the new
    // path.
    main().setPath_(path);
}

void Bundle::setPath_(const std::string& path) {
    std::lock_guard lock(mutex_);
    path_ = path;
    // Tables and info values belong to the old path and are dropped under the same lock that
    // changes it. The language is kept.
    tables_.clear();
    infoLoaded_ = false;
    info_ = Value();
}

std::string Bundle::bundlePath() const {
    std::lock_guard lock(mutex_);
    return path_;
}

// Prefers a Resources folder inside the bundle and falls back to the bundle folder. The caller
// holds mutex_; resourcePath is the variant that takes the lock.
std::string Bundle::resourcePathLocked_() const {
    if (path_.empty())
        return {};
    const std::string resources = path_ + "/Resources";
    bool isDirectory = false;
    if (FileManager::defaultManager().fileExists(resources, &isDirectory) && isDirectory)
        return resources;
    return path_;
}

std::string Bundle::resourcePath() const {
    std::lock_guard lock(mutex_);
    return resourcePathLocked_();
}

std::string Bundle::pathForResource(const std::string& name, const std::string& type,
                                    const std::string& subdirectory) const {
    // The type is appended to the file name, so a slash in it would lead into another folder.
    if (name.empty() || !isContained(name) || !isContained(subdirectory) ||
        type.find('/') != std::string::npos)
        return {};
    std::string path = resourcePath();
    if (path.empty())
        return {};
    if (!subdirectory.empty())
        path += "/" + subdirectory;
    path += "/" + name;
    if (!type.empty())
        path += (type.front() == '.' ? "" : ".") + type;
    return FileManager::defaultManager().fileExists(path) ? path : std::string();
}

std::vector<std::string> Bundle::pathsForResources(const std::string& type,
                                                   const std::string& subdirectory) const {
    if (!isContained(subdirectory))
        return {};
    std::string folder = resourcePath();
    if (folder.empty())
        return {};
    if (!subdirectory.empty())
        folder += "/" + subdirectory;
    const std::string suffix = type.empty() ? "" : (type.front() == '.' ? type : "." + type);
    std::vector<std::string> paths;
    for (const auto& entry : FileManager::defaultManager().contentsOfDirectory(folder)) {
        // The name has to be longer than the suffix, so a file called just ".wav" is not listed
        // for the type wav. An empty type lists the whole folder.
        if (suffix.empty() || (entry.size() > suffix.size() &&
                               entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) == 0))
            paths.push_back(folder + "/" + entry);
    }
    return paths;
}

// The caller holds mutex_. A file that cannot be read is cached as an empty table, so a missing
// translation does not cost a disk access at each lookup.
const std::map<std::string, std::string>& Bundle::tableLocked_(const std::string& file) const {
    auto it = tables_.find(file);
    if (it != tables_.end())
        return it->second;
    std::map<std::string, std::string> entries;
    if (const auto data = Data::fromFile(file))
        entries = parseStrings(data->toString());
    return tables_.emplace(file, std::move(entries)).first->second;
}

std::string Bundle::localizedString(const std::string& key, const std::string& value,
                                    const std::string& table) const {
    const std::string tableName = table.empty() ? "Localizable" : table;
    if (isContained(tableName) && tableName.find('/') == std::string::npos) {
        std::lock_guard lock(mutex_);
        const std::string resources = resourcePathLocked_();
        if (!resources.empty()) {
            // The language's own table comes first, then the one without a language. A key missing
            // from the first is still looked for in the second.
            for (const std::string& file : {resources + "/" + language_ + ".lproj/" + tableName + ".strings",
                                            resources + "/" + tableName + ".strings"}) {
                const auto& entries = tableLocked_(file);
                const auto found = entries.find(key);
                if (found != entries.end())
                    return found->second;
            }
        }
    }
    // Reached when neither table has the key or the table name was refused: the caller's default
    // is used, or the key itself if there is none.
    return value.empty() ? key : value;
}

void Bundle::setLanguage(const std::string& language) {
    std::lock_guard lock(mutex_);
    // The language becomes part of a path, so an unusable one is ignored and the previous setting
    // stays.
    if (language.empty() || !isContained(language) || language.find('/') != std::string::npos)
        return;
    // No cache needs clearing here, since tables are stored under their full path, which includes
    // the language.
    language_ = language;
}

std::string Bundle::language() const {
    std::lock_guard lock(mutex_);
    return language_;
}

Value Bundle::objectForInfoDictionaryKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (!infoLoaded_) {
        // Set before the read, so a missing or broken file is not tried again until the path
        // changes.
        infoLoaded_ = true;
        if (const auto data = Data::fromFile(path_ + "/Info.json")) {
            const auto json = readJson(data->bytes());
            if (json.is_object())
                info_ = Value::fromJson(json);
        }
    }
    return info_[key];
}

// Takes the first source that applies: the override, then the list in LANGUAGE, then a single
// locale variable. The result can be empty.
std::vector<std::string> Bundle::preferredLanguages() {
    {
        std::lock_guard lock(languagesMutex());
        if (languagesOverride())
            return *languagesOverride();
    }
    std::vector<std::string> languages;
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        std::string all(list);
        size_t start = 0;
        while (start <= all.size()) {
            // The last part has no colon after it, so npos is brought down to the length. "de:fr"
            // gives the parts 0 to 2 and 3 to 5; start then becomes 6 and the loop ends.
            const size_t end = std::min(all.find(':', start), all.size());
            if (auto language = languageFromLocale(all.substr(start, end - start)); !language.empty())
                languages.push_back(language);
            start = end + 1;
        }
    }
    if (languages.empty()) {
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* locale = std::getenv(variable);
            if (!locale || !*locale)
                continue;
            if (auto language = languageFromLocale(locale); !language.empty())
                languages.push_back(language);
            // The first variable that is set decides, even if it names no language: LC_ALL=C with
            // LANG=de_DE gives an empty list, not de-DE.
            break;
        }
    }
    return languages;
}

void Bundle::setPreferredLanguages(std::vector<std::string> languages) {
    std::lock_guard lock(languagesMutex());
    languagesOverride() = std::make_unique<std::vector<std::string>>(std::move(languages));
}

std::map<std::string, std::string> Bundle::parseStrings(const std::string& text) {
    // Held in a local because the parser refers to this text until parse returns.
    const std::string utf8 = toUtf8(text);
    return StringsParser(utf8).parse();
}

} // namespace fnd
