// A bank of records that every host of the process holding the same bytes shares: the
// records are never written in place. A change builds a new vector on the main thread,
// Intern finds an equal bank already held (or keeps the new one), and Swap hands the
// pointer over under the caller's critical section; the old records are released by the
// caller after it leaves the section. Reads see a plain const vector.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

template <typename T> class BrenikSharedBank {
public:
    static_assert(std::is_trivially_copyable_v<T>);
    using Records = std::shared_ptr<const std::vector<T>>;

    BrenikSharedBank() : records_(empty_()) {}

    // The records of the process equal to `records` (these, when none is held yet).
    static Records Intern(std::vector<T>&& records) {
        auto& registry = registry_();
        std::lock_guard<std::mutex> lock(registry.mutex);
        Records found;
        size_t live = 0;
        for (auto& entry : registry.banks) {
            Records held = entry.lock();
            if (!held)
                continue;
            if (!found && held->size() == records.size() &&
                (records.empty() ||
                 std::memcmp(held->data(), records.data(), sizeof(T) * records.size()) == 0))
                found = held;
            registry.banks[live++] = entry;
        }
        registry.banks.resize(live);
        if (found)
            return found;
        auto made = std::make_shared<const std::vector<T>>(std::move(records));
        registry.banks.push_back(made);
        return made;
    }

    // Puts `records` in and leaves the previous ones there, for the caller to release.
    void Swap(Records& records) noexcept {
        if (records)
            records_.swap(records);
    }
    void Assign(std::vector<T>&& records) { records_ = Intern(std::move(records)); }

    const std::vector<T>& Get() const noexcept { return *records_; }
    operator const std::vector<T>&() const noexcept { return *records_; }
    size_t size() const noexcept { return records_->size(); }
    bool empty() const noexcept { return records_->empty(); }
    const T* data() const noexcept { return records_->data(); }
    const T& operator[](size_t i) const noexcept { return (*records_)[i]; }
    auto begin() const noexcept { return records_->begin(); }
    auto end() const noexcept { return records_->end(); }

private:
    struct Registry {
        std::mutex mutex;
        std::vector<std::weak_ptr<const std::vector<T>>> banks;
    };
    static Registry& registry_() {
        static Registry registry;
        return registry;
    }
    static const Records& empty_() {
        static const Records none = std::make_shared<const std::vector<T>>();
        return none;
    }

    Records records_;
};
