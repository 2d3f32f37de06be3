/*
 * Keeps zeroed sample blocks in atomic pointer slots, where a non-null pointer is a spare and
 * whoever exchanges it out owns it. A process-wide registry maps each size to its reserve and runs
 * a helper thread that restocks the reserves under a mutex, sleeping on a request counter between
 * passes. Taking a spare bumps that counter without touching the mutex, and a claim tries its own
 * prepared block before it draws on the reserve.
 */
#include "effects/EffectMemoryReserve.h"

#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace velmar::sorvik::plugin::cadrix::effects {

namespace {

// The reserves of the process and the helper thread that refills them.
class Registry {
public:
    static Registry& instance() {
        static Registry registry;
        return registry;
    }

    EffectMemoryReserve& reserve(uint64_t samples) {
        std::lock_guard lock(mutex_);
        auto& slot = reserves_[samples];
        if (!slot)
            slot = std::make_unique<EffectMemoryReserve>(samples);
        // Started with the first reserve; the new thread blocks on mutex_ until this call lets go
        // of it.
        if (!refiller_.joinable())
            refiller_ = std::thread([this] { refill_(); });
        // The reference stays valid after the unlock because entries are never erased and the map
        // owns each reserve through a pointer.
        return *slot;
    }

    void hold(bool held) {
        {
            std::lock_guard lock(mutex_);
            held_ = held;
        }
        // Wakes that came while held may have ended in passes that made nothing, so the release
        // needs one of its own.
        if (!held)
            wake();
    }

    // Render thread included: one atomic increment and a futex wake, no lock.
    void wake() noexcept {
        requests_.fetch_add(1, std::memory_order_release);
        requests_.notify_one();
    }

    ~Registry() {
        // Set before the wake so that the helper sees it when wait() returns; the join must come
        // before the mutex and map it uses are destroyed.
        stop_.store(true, std::memory_order_release);
        wake();
        if (refiller_.joinable())
            refiller_.join();
    }

private:
    void refill_() {
        uint32_t seen = 0;
        while (!stop_.load(std::memory_order_acquire)) {
            {
                std::lock_guard lock(mutex_);
                if (!held_)
                    for (auto& [size, reserve] : reserves_)
                        reserve->stock();
            }
            // Returns at once if the count has moved past seen, so a take during the pass is not
            // lost: two takes raise 0 to 2, wait(0) falls through and one more pass fills both
            // places.
            requests_.wait(seen, std::memory_order_acquire);
            seen = requests_.load(std::memory_order_acquire);
        }
    }

    std::mutex mutex_;
    std::map<uint64_t, std::unique_ptr<EffectMemoryReserve>> reserves_;
    std::atomic<uint32_t> requests_ = 0;
    std::atomic<bool> stop_ = false;
    bool held_ = false;
    std::thread refiller_;
};

std::atomic<uint64_t> samplesMade_ = 0;

} // namespace

EffectMemoryReserve& EffectMemoryReserve::forSize(uint64_t samples) {
    EffectMemoryReserve& reserve = Registry::instance().reserve(samples);
    reserve.stock();
    return reserve;
}

EffectMemoryReserve::~EffectMemoryReserve() {
    for (auto& spare : spares_)
        release(spare.exchange(nullptr));
}

int16_t* EffectMemoryReserve::make() const {
    // Value-initialised: the pages are written here, not on the render thread's first use.
    int16_t* made = new int16_t[samples_]();
    samplesMade_.fetch_add(samples_, std::memory_order_relaxed);
    return made;
}

void EffectMemoryReserve::holdRefills(bool hold) {
    Registry::instance().hold(hold);
}

uint64_t EffectMemoryReserve::samplesMade() noexcept {
    return samplesMade_.load(std::memory_order_relaxed);
}

void EffectMemoryReserve::release(int16_t* memory) noexcept {
    delete[] memory;
}

void EffectMemoryReserve::stock() {
    for (auto& spare : spares_) {
        if (spare.load(std::memory_order_acquire) != nullptr)
            continue;
        int16_t* made = make();
        int16_t* expected = nullptr;
        // Another thread may have filled the place meanwhile.
        if (!spare.compare_exchange_strong(expected, made, std::memory_order_acq_rel))
            release(made);
    }
}

int16_t* EffectMemoryReserve::take() noexcept {
    int16_t* taken = nullptr;
    for (auto& spare : spares_)
        if ((taken = spare.exchange(nullptr, std::memory_order_acq_rel)) != nullptr)
            break;
    // Wakes even when nothing was found, so an empty reserve still asks for a refill.
    Registry::instance().wake();
    return taken;
}

int EffectMemoryReserve::spares() const noexcept {
    int count = 0;
    for (const auto& spare : spares_)
        count += spare.load(std::memory_order_acquire) != nullptr ? 1 : 0;
    return count;
}

EffectMemoryClaim::~EffectMemoryClaim() {
    EffectMemoryReserve::release(prepared_.exchange(nullptr));
}

void EffectMemoryClaim::prepare() {
    if (reserve_ == nullptr || acquired_.load(std::memory_order_acquire) ||
        prepared_.load(std::memory_order_acquire) != nullptr)
        return;
    int16_t* made = reserve_->make();
    int16_t* expected = nullptr;
    if (!prepared_.compare_exchange_strong(expected, made, std::memory_order_acq_rel))
        EffectMemoryReserve::release(made);
}

int16_t* EffectMemoryClaim::acquire() noexcept {
    int16_t* memory = prepared_.exchange(nullptr, std::memory_order_acq_rel);
    if (memory == nullptr && reserve_ != nullptr)
        memory = reserve_->take();
    // Left false after a failed attempt, so prepare() can still supply the block for a later
    // acquire().
    if (memory != nullptr)
        acquired_.store(true, std::memory_order_release);
    return memory;
}

} // namespace velmar::sorvik::plugin::cadrix::effects
