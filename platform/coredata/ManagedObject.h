// Managed objects of the CoreData stand-in: a record of one entity with attribute values
// and a store-wide identity that has a URI form.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "foundation/URL.h"
#include "foundation/Value.h"

namespace cd {

class ManagedObjectID {
public:
    ManagedObjectID() = default;
    ManagedObjectID(std::string storeIdentifier, std::string entityName, int64_t primaryKey)
        : store_(std::move(storeIdentifier)), entity_(std::move(entityName)), key_(primaryKey) {}

    const std::string& entityName() const { return entity_; }
    int64_t primaryKey() const { return key_; }
    // "x-coredata://<store>/<entity>/p<key>"
    fnd::URL URIRepresentation() const;

    bool operator==(const ManagedObjectID&) const = default;

private:
    std::string store_;
    std::string entity_;
    int64_t key_ = 0;
};

class ManagedObject {
public:
    explicit ManagedObject(ManagedObjectID id) : id_(std::move(id)) {}

    const ManagedObjectID& objectID() const { return id_; }
    // A null value for an attribute that is not set.
    const fnd::Value& valueForKey(const std::string& key) const;
    // A null value removes the attribute. Only what the store file can hold and read back
    // is taken: booleans, integers, finite reals and UTF-8 strings under a UTF-8 key;
    // anything else is refused (false) and the attribute stays as it was.
    bool setValueForKey(const std::string& key, fnd::Value value);
    static bool isStorableValue(const fnd::Value& value);
    const std::map<std::string, fnd::Value>& attributes() const { return attributes_; }

private:
    ManagedObjectID id_;
    std::map<std::string, fnd::Value> attributes_;
};

} // namespace cd
