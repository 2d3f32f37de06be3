// A small persistent store of managed objects in one JSON file: objects are inserted,
// looked up by entity or by the URI of their identity, and saved with an atomic write.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "coredata/ManagedObject.h"

namespace cd {

class PersistentStore {
public:
    // Opens the store file, or starts an empty store when the file does not exist;
    // null and a one-line reason for a file that cannot be read or is malformed.
    static std::shared_ptr<PersistentStore> open(const std::string& path, std::string& error);

    const std::string& identifier() const { return identifier_; }
    // Null when the entity name is not UTF-8 or every primary key has been given out.
    std::shared_ptr<ManagedObject> insertNewObject(const std::string& entityName);
    // The entity's objects in the order they were inserted.
    std::vector<std::shared_ptr<ManagedObject>> objects(const std::string& entityName) const;
    std::shared_ptr<ManagedObject> objectWithURI(const fnd::URL& uri) const;
    bool deleteObject(const ManagedObjectID& id);
    // Writes the file through a temporary file renamed into place; refuses (false, file
    // untouched) to write what open would not read back.
    bool save(std::string& error) const;

private:
    PersistentStore() = default;

    std::string path_;
    std::string identifier_;
    int64_t nextKey_ = 1;
    std::vector<std::shared_ptr<ManagedObject>> objects_;
};

} // namespace cd
