/*
 * Registers one file extension and three list roots with the manager under its mutex; `path` feeds
 * only the factory list.
 */
#include "RexSampleLibrary.h"

#include "samples/ListItem.h"

namespace velmar::pelk {

bool RexSampleLibrary::import(const std::string& path) {
    std::lock_guard lock(mutex());
    manager().addExtension("rx2");
    manager().addList(ListItem::kDomainUser, "");
    manager().addList(ListItem::kDomainFactory, path);
    manager().addList(ListItem::kDomainSpared, "User Samples");
    return true;
}

} // namespace velmar::pelk
