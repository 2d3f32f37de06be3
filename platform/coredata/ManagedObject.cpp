/*
 * Builds the URI form of an object's identity and guards its attribute map. The setter admits a
 * value through the same check that PersistentStore::save repeats before writing.
 */
#include "coredata/ManagedObject.h"

#include <cmath>

#include "coredata/Utf8.h"

namespace cd {

fnd::URL ManagedObjectID::URIRepresentation() const {
    return fnd::URL("x-coredata://" + store_ + "/" + entity_ + "/p" + std::to_string(key_));
}

const fnd::Value& ManagedObject::valueForKey(const std::string& key) const {
    const auto it = attributes_.find(key);
    // The result is a reference into the map, valid until that attribute is removed or the object
    // goes away.
    return it == attributes_.end() ? fnd::Value::null() : it->second;
}

bool ManagedObject::isStorableValue(const fnd::Value& value) {
    switch (value.type()) {
    case fnd::Value::Type::Bool:
    case fnd::Value::Type::Int:
        return true;
    case fnd::Value::Type::Double:
        // JSON has no form for NaN or the infinities.
        return std::isfinite(value.asDouble());
    case fnd::Value::Type::String:
        return isValidUtf8(value.asString());
    default:
        return false;
    }
}

bool ManagedObject::setValueForKey(const std::string& key, fnd::Value value) {
    if (!isValidUtf8(key))
        return false;
    if (value.isNull()) {
        attributes_.erase(key);
        return true;
    }
    if (!isStorableValue(value))
        return false;
    attributes_[key] = std::move(value);
    return true;
}

} // namespace cd
