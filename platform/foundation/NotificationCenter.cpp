/*
 * Keeps a locked list of observers and calls the matching ones, in the order they were added, on
 * the thread that posts. post copies the matching handlers under the lock and runs them after
 * releasing it. Each entry shares an alive flag with those copies, which is how a removal reaches
 * a delivery already under way.
 */
#include "foundation/NotificationCenter.h"

#include <algorithm>

namespace fnd {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(const std::string& name, const void* object,
                                                               Handler handler, const void* owner) {
    std::lock_guard lock(mutex_);
    Entry entry;
    entry.id = nextId_++;
    entry.name = name;
    entry.object = object;
    entry.owner = owner;
    entry.handler = std::make_shared<Handler>(std::move(handler));
    entry.alive = std::make_shared<std::atomic<bool>>(true);
    entries_.push_back(std::move(entry));
    return entries_.back().id;
}

void NotificationCenter::removeObserver(ObserverId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [id](const Entry& entry) {
        if (entry.id != id)
            return false;
        // Erasing the entry alone would not stop a post that has already copied the handler;
        // clearing the shared flag does.
        entry.alive->store(false);
        return true;
    });
}

void NotificationCenter::removeObserversOf(const void* owner) {
    // Null is the default owner, so without this check the call would drop every observer
    // registered without one.
    if (owner == nullptr)
        return;
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [owner](const Entry& entry) {
        if (entry.owner != owner)
            return false;
        entry.alive->store(false);
        return true;
    });
}

void NotificationCenter::removeAll() {
    std::lock_guard lock(mutex_);
    for (const auto& entry : entries_)
        entry.alive->store(false);
    entries_.clear();
}

size_t NotificationCenter::observerCount() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void NotificationCenter::post(const std::string& name, const void* object, const Value& userInfo) {
    post(Notification{name, object, userInfo});
}

void NotificationCenter::post(const Notification& notification) {
    // Deliver outside the lock so observers may add or remove observers, and keep
    // each handler alive while it runs even when it removes itself.
    std::vector<std::pair<std::shared_ptr<Handler>, std::shared_ptr<std::atomic<bool>>>> targets;
    {
        std::lock_guard lock(mutex_);
        for (const auto& entry : entries_) {
            if (!entry.name.empty() && entry.name != notification.name)
                continue;
            // Name and sender must both match; an observer of one sender does not hear a post
            // whose object is null.
            if (entry.object != nullptr && entry.object != notification.object)
                continue;
            targets.emplace_back(entry.handler, entry.alive);
        }
    }
    for (const auto& [handler, alive] : targets)
        if (alive->load() && *handler)
            (*handler)(notification);
}

} // namespace fnd
