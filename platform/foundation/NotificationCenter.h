// Named notifications delivered synchronously to registered observers.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/Value.h"

namespace fnd {

struct Notification {
    std::string name;
    const void* object = nullptr;
    Value userInfo; // a dictionary, or null
};

class NotificationCenter {
public:
    using ObserverId = uint64_t;
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // `object` nullptr observes every sender; an empty name observes every name.
    // `owner` lets removeObserversOf() drop all of one client's registrations.
    ObserverId addObserver(const std::string& name, const void* object, Handler handler,
                           const void* owner = nullptr);
    void removeObserver(ObserverId id);
    void removeObserversOf(const void* owner);
    // Delivers on the calling thread. Observers added during delivery do not get
    // this notification; observers removed during delivery are not called after.
    void post(const std::string& name, const void* object = nullptr, const Value& userInfo = Value());
    void post(const Notification& notification);

    size_t observerCount() const;
    void removeAll();

private:
    struct Entry {
        ObserverId id = 0;
        std::string name;
        const void* object = nullptr;
        const void* owner = nullptr;
        std::shared_ptr<Handler> handler;
        std::shared_ptr<std::atomic<bool>> alive;
    };

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    ObserverId nextId_ = 1;
};

} // namespace fnd
