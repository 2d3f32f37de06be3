/*
 * Keeps sound information in one map whose text keys are built from part kind, information name
 * and number. Records and single values pass through set(), which refuses what the JSON archive
 * could not return; the getters build the same key and copy the value out. Archived data is
 * decoded in full first, then the five entries of one part go through set() as well. The map sits
 * behind a shared pointer, so a change made through one copy is seen by the others.
 */
#include "bridge/IVQ40SoundInfo.h"

#include <cmath>
#include <iostream>

#include <nlohmann/json.hpp>

#include "coredata/Utf8.h"
#include "foundation/JsonReader.h"
#include "foundation/JsonWriter.h"

const char* const IVQ40SoundInfo::kSoundInfoKeyId = "uri_representation";
const char* const IVQ40SoundInfo::kSoundInfoKeyName = "program_name";
const char* const IVQ40SoundInfo::kSoundInfoKeyAuthor = "author";
const char* const IVQ40SoundInfo::kSoundInfoKeyTags = "tags";
const char* const IVQ40SoundInfo::kSoundInfoKeyDescription = "desc";

namespace {

// 1 << 20 is 1,048,576 bytes; an archive of exactly that size is still read.
constexpr size_t kMaximumArchiveSize = size_t(1) << 20;

// A record's attribute as a stored value: strings and numbers; anything else is absent.
std::optional<IVQ40SoundInfo::Object> objectOf(const fnd::Value& value) {
    if (value.isString())
        return value.asString();
    // Integers become doubles, so a stored 12 is read back as 12.0.
    if (value.isInt() || value.isDouble())
        return value.asDouble();
    return std::nullopt;
}

// Whether the archive's JSON text carries the value back as it is.
bool archivable(const IVQ40SoundInfo::Object& value) {
    if (const auto* number = std::get_if<double>(&value))
        return std::isfinite(*number);
    if (const auto* text = std::get_if<std::string>(&value))
        return cd::isValidUtf8(*text);
    return cd::isValidUtf8(std::get<fnd::URL>(value).absoluteString());
}

// Reads back the forms archivedData() writes. An object counts as a URL just when "$url" is its
// sole member and holds text; booleans, null and arrays give an absent value, which makes the
// caller refuse the whole archive.
std::optional<IVQ40SoundInfo::Object> objectOf(const nlohmann::json& value) {
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number())
        return value.get<double>();
    if (value.is_object() && value.size() == 1 && value.contains("$url") && value["$url"].is_string())
        return fnd::URL(value["$url"].get<std::string>());
    return std::nullopt;
}

} // namespace

IVQ40SoundInfo::IVQ40SoundInfo() : m_dictionary(std::make_shared<Dictionary>()) {}

// Taking the source by value lets an object be assigned to itself: the parameter holds its own
// reference before the old one is dropped.
IVQ40SoundInfo& IVQ40SoundInfo::operator=(IVQ40SoundInfo other) {
    m_dictionary = std::move(other.m_dictionary);
    return *this;
}

// The two kinds keep separate entries for the same name and number: key(true, "tags", 2) is
// "Synthtags2" and key(false, "tags", 2) is "Drumtags2".
std::string IVQ40SoundInfo::key(bool synth, const char* name, int number) {
    return std::string(synth ? "Synth" : "Drum") + name + std::to_string(number);
}

bool IVQ40SoundInfo::set(const std::string& key, std::optional<Object> value) {
    // Both checks come before the map is touched, so a refusal leaves the old entry. An absent
    // value needs just a valid key, and removing a missing key still returns true.
    if (!cd::isValidUtf8(key) || (value && !archivable(*value)))
        return false;
    if (value)
        (*m_dictionary)[key] = std::move(*value);
    else
        m_dictionary->erase(key);
    return true;
}

// Attributes that are neither text nor number arrive as absent and remove the entry an earlier
// record left under that number.
void IVQ40SoundInfo::setAll(bool synth, int number, const cd::ManagedObject& record) {
    set(key(synth, kSoundInfoKeyId, number), record.objectID().URIRepresentation());
    set(key(synth, kSoundInfoKeyName, number), objectOf(record.valueForKey("program_name")));
    set(key(synth, kSoundInfoKeyAuthor, number), objectOf(record.valueForKey("author")));
    set(key(synth, kSoundInfoKeyTags, number), objectOf(record.valueForKey("tags")));
    set(key(synth, kSoundInfoKeyDescription, number), objectOf(record.valueForKey("desc")));
}

void IVQ40SoundInfo::setSynthAllInfo(int index, const cd::ManagedObject& record) {
    setAll(true, index, record);
}

void IVQ40SoundInfo::setDrumAllInfo(int index, const cd::ManagedObject& record) {
    setAll(false, index, record);
}

// The index counts for the synth part alone; a drum part is numbered by its own id, so part 2 with
// index 7 fills the entries ending in 2.
void IVQ40SoundInfo::setAllInfo(ESynthPartId part, int index, const cd::ManagedObject& record) {
    if (part == kSynthPartId)
        setSynthAllInfo(index, record);
    else
        setDrumAllInfo(int(part), record);
}

bool IVQ40SoundInfo::setSynthInfo(int index, const char* name, std::optional<Object> value) {
    return name && set(key(true, name, index), std::move(value));
}

bool IVQ40SoundInfo::setDrumInfo(int index, const char* name, std::optional<Object> value) {
    return name && set(key(false, name, index), std::move(value));
}

std::optional<IVQ40SoundInfo::Object> IVQ40SoundInfo::getSynthInfo(int index, const char* name) const {
    if (!name)
        return std::nullopt;
    const auto it = m_dictionary->find(key(true, name, index));
    return it == m_dictionary->end() ? std::nullopt : std::optional(it->second);
}

std::optional<IVQ40SoundInfo::Object> IVQ40SoundInfo::getDrumInfo(int index, const char* name) const {
    if (!name)
        return std::nullopt;
    const auto it = m_dictionary->find(key(false, name, index));
    return it == m_dictionary->end() ? std::nullopt : std::optional(it->second);
}

bool IVQ40SoundInfo::setInfo(ESynthPartId part, int index, const char* name, std::optional<Object> value) {
    if (part == kSynthPartId)
        return setSynthInfo(index, name, std::move(value));
    return setDrumInfo(int(part), name, std::move(value));
}

std::optional<IVQ40SoundInfo::Object> IVQ40SoundInfo::getInfo(ESynthPartId part, int index,
                                                              const char* name) const {
    return part == kSynthPartId ? getSynthInfo(index, name) : getDrumInfo(int(part), name);
}

bool IVQ40SoundInfo::setAllInfoFromArchivedData(ESynthPartId part, int index, const fnd::Data& archived) {
    const auto refuse = [](const char* why) {
        std::cerr << "IVQ40SoundInfo: archived sound information refused: " << why << "\n";
        return false;
    };
    if (archived.size() > kMaximumArchiveSize)
        return refuse("too large");
    const auto json = fnd::readJson(archived.bytes());
    if (!json.is_object())
        return refuse("not a dictionary");
    // Decoding goes into a separate map, so a bad value late in the data returns before
    // m_dictionary is changed.
    Dictionary decoded;
    for (const auto& [name, value] : json.items()) {
        auto object = objectOf(value);
        if (!object)
            return refuse("a value is not a string, URL or number");
        decoded[name] = std::move(*object);
    }
    const bool synth = part == kSynthPartId;
    const int number = synth ? index : int(part);
    for (const char* name : {kSoundInfoKeyId, kSoundInfoKeyName, kSoundInfoKeyAuthor, kSoundInfoKeyTags,
                             kSoundInfoKeyDescription}) {
        // A key the archive lacks clears that entry, and keys of other parts in the archive are
        // passed over.
        const std::string k = key(synth, name, number);
        const auto it = decoded.find(k);
        set(k, it == decoded.end() ? std::nullopt : std::optional(it->second));
    }
    return true;
}

fnd::Data IVQ40SoundInfo::archivedData(const Dictionary& dictionary) {
    nlohmann::json json = nlohmann::json::object();
    // The inner braces form a name and value pair, so a URL becomes an object with one member and
    // stays distinct from plain text on reading.
    for (const auto& [name, value] : dictionary) {
        if (const auto* text = std::get_if<std::string>(&value))
            json[name] = *text;
        else if (const auto* url = std::get_if<fnd::URL>(&value))
            json[name] = {{"$url", url->absoluteString()}};
        else
            json[name] = std::get<double>(value);
    }
    return fnd::Data::fromString(fnd::writeJson(json));
}
