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
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include <sys/mman.h>

// Storage of a bank's pending copy: pages of its own, handed back to the system when the copy
// is dropped, so a change that turns out equal to a held bank leaves no hole in the heap.
template <typename T> struct BrenikPagesAllocator {
    using value_type = T;
    BrenikPagesAllocator() = default;
    template <typename U> BrenikPagesAllocator(const BrenikPagesAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        void* p = mmap(nullptr, bytes_(n), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t n) noexcept { munmap(p, bytes_(n)); }
    friend bool operator==(const BrenikPagesAllocator&, const BrenikPagesAllocator&) noexcept { return true; }

private:
    static size_t bytes_(size_t n) noexcept { return n > 0 ? n * sizeof(T) : 1; }
};

template <typename T> class BrenikSharedBank {
public:
    static_assert(std::is_trivially_copyable_v<T>);
    using Records = std::shared_ptr<const std::vector<T>>;
    // A bank being changed, before it is interned.
    using Pending = std::vector<T, BrenikPagesAllocator<T>>;

    BrenikSharedBank() : records_(empty_()) {}

    // The records of the process equal to `records` (these, when none is held yet).
    static Records Intern(std::vector<T>&& records) {
        auto& registry = registry_();
        std::lock_guard<std::mutex> lock(registry.mutex);
        if (Records found = find_(registry, records))
            return found;
        auto made = std::make_shared<const std::vector<T>>(std::move(records));
        registry.banks.push_back(made);
        return made;
    }
    // The same for records held elsewhere, copied only when no equal bank is held.
    static Records Intern(std::span<const T> records) {
        auto& registry = registry_();
        std::lock_guard<std::mutex> lock(registry.mutex);
        if (Records found = find_(registry, records))
            return found;
        auto made = std::make_shared<const std::vector<T>>(records.begin(), records.end());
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
    // A held bank equal to `records`, dropping the entries of banks no longer held; under
    // the registry's lock.
    static Records find_(Registry& registry, std::span<const T> records) {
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
        return found;
    }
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
