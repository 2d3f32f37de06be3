#include "coredata/ManagedObject.h"

namespace cd {

fnd::URL ManagedObjectID::URIRepresentation() const {
    return fnd::URL("x-coredata://" + store_ + "/" + entity_ + "/p" + std::to_string(key_));
}

const fnd::Value& ManagedObject::valueForKey(const std::string& key) const {
    const auto it = attributes_.find(key);
    return it == attributes_.end() ? fnd::Value::null() : it->second;
}

void ManagedObject::setValueForKey(const std::string& key, fnd::Value value) {
    if (value.isNull())
        attributes_.erase(key);
    else
        attributes_[key] = std::move(value);
}

} // namespace cd
