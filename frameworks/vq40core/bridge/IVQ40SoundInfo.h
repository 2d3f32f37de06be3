// Sound information per part: name, author, tags, description and store identity,
// filled from the companion app's records or from its archived dictionary. Copies share
// one dictionary, which lives as long as any of them.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "coredata/ManagedObject.h"
#include "foundation/Data.h"
#include "foundation/URL.h"

// 0 selects the synth part; any other value a drum part.
enum ESynthPartId : int { kSynthPartId = 0 };

class IVQ40SoundInfo {
public:
    // A stored value: a string, a URL or a number.
    using Object = std::variant<std::string, fnd::URL, double>;
    using Dictionary = std::map<std::string, Object>;

    static const char* const kSoundInfoKeyId;
    static const char* const kSoundInfoKeyName;
    static const char* const kSoundInfoKeyAuthor;
    static const char* const kSoundInfoKeyTags;
    static const char* const kSoundInfoKeyDescription;

    IVQ40SoundInfo();
    IVQ40SoundInfo(const IVQ40SoundInfo& other) = default;
    // The target then shares the source's dictionary, as a copy does.
    IVQ40SoundInfo& operator=(IVQ40SoundInfo other);
    ~IVQ40SoundInfo() = default;

    void setSynthAllInfo(int index, const cd::ManagedObject& record);
    void setDrumAllInfo(int index, const cd::ManagedObject& record);
    void setAllInfo(ESynthPartId part, int index, const cd::ManagedObject& record);

    // An absent value removes the entry; a null key name changes nothing. What the archive
    // could not carry back (NaN or an infinity, text or a key name that is not UTF-8) is
    // refused: false, and the entry stays as it was.
    bool setSynthInfo(int index, const char* key, std::optional<Object> value);
    bool setDrumInfo(int index, const char* key, std::optional<Object> value);
    std::optional<Object> getSynthInfo(int index, const char* key) const;
    std::optional<Object> getDrumInfo(int index, const char* key) const;
    bool setInfo(ESynthPartId part, int index, const char* key, std::optional<Object> value);
    std::optional<Object> getInfo(ESynthPartId part, int index, const char* key) const;

    // Takes the five values of the part from archived data (see archivedData). Data that
    // is not a dictionary of strings, URLs and numbers is refused: false, nothing changes.
    bool setAllInfoFromArchivedData(ESynthPartId part, int index, const fnd::Data& archived);
    // The archive of a dictionary: JSON with URLs written as {"$url": text}.
    static fnd::Data archivedData(const Dictionary& dictionary);

    // Whether two objects share one dictionary.
    bool sharesDictionaryWith(const IVQ40SoundInfo& other) const {
        return m_dictionary == other.m_dictionary;
    }

private:
    static std::string key(bool synth, const char* name, int number);
    void setAll(bool synth, int number, const cd::ManagedObject& record);
    bool set(const std::string& key, std::optional<Object> value);

    std::shared_ptr<Dictionary> m_dictionary;
};
