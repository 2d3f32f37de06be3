/*
 * Keeps the objects of a store in memory and moves them to and from one JSON file. Opening checks
 * the whole document and rebuilds the objects through the ordinary attribute setter; inserts and
 * deletes then change memory alone until save is called. Identity rests on the store identifier,
 * the entity name and a counter that goes up with each insert and is saved with the objects.
 * Loading and saving apply matching rules to keys and text, so a file that was written can be
 * opened again.
 */
#include "coredata/PersistentStore.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <random>

#include <nlohmann/json.hpp>

#include "coredata/Utf8.h"
#include "foundation/Data.h"
#include "foundation/FileManager.h"
#include "foundation/JsonReader.h"
#include "foundation/JsonWriter.h"

namespace cd {
namespace {

// 64 MiB. The size is compared before the file is loaded, so an oversized file costs no memory.
constexpr size_t kMaximumStoreSize = size_t(64) << 20;
// Primary keys run from 1; the next key is at most this, so the last key given out is one less.
constexpr int64_t kLastNextKey = std::numeric_limits<int64_t>::max();

// Joins four 32-bit random numbers, each as eight hex digits, with dashes: 35 characters in all.
std::string newIdentifier() {
    std::random_device random;
    std::string text;
    // Eight digits and the terminating zero.
    char part[9];
    for (int i = 0; i < 4; ++i) {
        std::snprintf(part, sizeof part, "%08X", unsigned(random()));
        text += part;
        if (i < 3)
            text += '-';
    }
    return text;
}

bool isPlainValue(const nlohmann::json& value) {
    return value.is_string() || value.is_number() || value.is_boolean();
}

// A primary key or next key as stored: a whole number from 1 to 2^63-1.
bool isKeyNumber(const nlohmann::json& value) {
    // The unsigned case has to come first, because the JSON library also counts unsigned numbers
    // as integers. 2^63 is refused here; read as int64_t it would not keep its value. A fraction
    // such as 1.5 fails both tests.
    if (value.is_number_unsigned())
        return value.get<uint64_t>() >= 1 && value.get<uint64_t>() <= uint64_t(kLastNextKey);
    return value.is_number_integer() && value.get<int64_t>() >= 1;
}

} // namespace

std::shared_ptr<PersistentStore> PersistentStore::open(const std::string& path, std::string& error) {
    // The constructor is private, which std::make_shared could not call.
    std::shared_ptr<PersistentStore> store(new PersistentStore);
    store->path_ = path;
    if (!fnd::FileManager::defaultManager().fileExists(path)) {
        // A new store gets its identifier now, but no file appears until the first save.
        store->identifier_ = newIdentifier();
        return store;
    }
    const auto attributes = fnd::FileManager::defaultManager().attributes(path);
    if (!attributes || attributes->size > kMaximumStoreSize) {
        error = "store '" + path + "' cannot be read";
        return nullptr;
    }
    const auto data = fnd::Data::fromFile(path);
    if (!data) {
        error = "store '" + path + "' cannot be read";
        return nullptr;
    }
    const auto json = fnd::readJson(data->bytes());
    const auto malformed = [&] {
        error = "store '" + path + "' is malformed";
        return nullptr;
    };
    // Each member is tested for presence before it is read, since reading a missing member of a
    // const JSON object is undefined.
    if (!json.is_object() || !json.contains("identifier") || !json["identifier"].is_string() ||
        !json.contains("objects") || !json["objects"].is_array() || !json.contains("next") ||
        !isKeyNumber(json["next"]))
        return malformed();
    store->identifier_ = json["identifier"].get<std::string>();
    store->nextKey_ = json["next"].get<int64_t>();
    for (const auto& entry : json["objects"]) {
        if (!entry.is_object() || !entry.contains("entity") || !entry["entity"].is_string() ||
            !entry.contains("key") || !isKeyNumber(entry["key"]) || !entry.contains("attributes") ||
            !entry["attributes"].is_object())
            return malformed();
        const int64_t key = entry["key"].get<int64_t>();
        // A stored key at or above the counter would be given out a second time by
        // insertNewObject. With next 1 and an object of key 5, the fifth insert would collide.
        if (key >= store->nextKey_)
            return malformed();
        auto object = std::make_shared<ManagedObject>(
            ManagedObjectID(store->identifier_, entry["entity"].get<std::string>(), key));
        for (const auto& [name, value] : entry["attributes"].items()) {
            if (!isPlainValue(value))
                return malformed();
            // The setter brings its own checks of key and value. Nulls, which it would take as a
            // removal, were already turned away by isPlainValue.
            if (!object->setValueForKey(name, fnd::Value::fromJson(value)))
                return malformed();
        }
        store->objects_.push_back(std::move(object));
    }
    return store;
}

std::shared_ptr<ManagedObject> PersistentStore::insertNewObject(const std::string& entityName) {
    // Stopping at the limit keeps the increment below from overflowing: the last key given out is
    // 2^63-2, which leaves the counter at 2^63-1.
    if (!isValidUtf8(entityName) || nextKey_ >= kLastNextKey)
        return nullptr;
    auto object = std::make_shared<ManagedObject>(ManagedObjectID(identifier_, entityName, nextKey_++));
    objects_.push_back(object);
    return object;
}

std::vector<std::shared_ptr<ManagedObject>> PersistentStore::objects(const std::string& entityName) const {
    std::vector<std::shared_ptr<ManagedObject>> found;
    for (const auto& object : objects_)
        if (object->objectID().entityName() == entityName)
            found.push_back(object);
    return found;
}

std::shared_ptr<ManagedObject> PersistentStore::objectWithURI(const fnd::URL& uri) const {
    // Builds the URI of one object after another until one matches, so the cost grows with the
    // size of the store.
    for (const auto& object : objects_)
        if (object->objectID().URIRepresentation() == uri)
            return object;
    return nullptr;
}

bool PersistentStore::deleteObject(const ManagedObjectID& id) {
    const auto it =
        std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o->objectID() == id; });
    if (it == objects_.end())
        return false;
    // Callers that still hold the object keep it alive. The counter is not lowered, so its key is
    // not given out again.
    objects_.erase(it);
    return true;
}

bool PersistentStore::save(std::string& error) const {
    const auto unwritable = [&] {
        error = "store '" + path_ + "' holds a value it could not read back";
        return false;
    };
    if (nextKey_ < 1 || !isValidUtf8(identifier_))
        return unwritable();
    nlohmann::json objects = nlohmann::json::array();
    for (const auto& object : objects_) {
        const ManagedObjectID& id = object->objectID();
        // The same bounds as in open: at least 1 and below the next key.
        if (id.primaryKey() < 1 || id.primaryKey() >= nextKey_ || !isValidUtf8(id.entityName()))
            return unwritable();
        nlohmann::json attributes = nlohmann::json::object();
        for (const auto& [name, value] : object->attributes()) {
            // A failed check returns before anything is written, which leaves the existing file as
            // it was.
            if (!isValidUtf8(name) || !ManagedObject::isStorableValue(value))
                return unwritable();
            attributes[name] = value.toJson();
        }
        objects.push_back({{"attributes", attributes},
                           {"entity", object->objectID().entityName()},
                           {"key", object->objectID().primaryKey()}});
    }
    const nlohmann::json json = {{"identifier", identifier_}, {"next", nextKey_}, {"objects", objects}};
    if (!fnd::Data::fromString(fnd::writeJson(json)).writeToFile(path_, true)) {
        error = "store '" + path_ + "' cannot be written";
        return false;
    }
    return true;
}

} // namespace cd
