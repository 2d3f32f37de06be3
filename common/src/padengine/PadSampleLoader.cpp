/*
 * Moves samples between the render thread and one worker through a slot per part, with pairs of
 * counters to say whose turn it is. request() raises requested and wakes run_(), whose pass_()
 * resolves and loads, raises published and then sets handled. take() shows the result; retire()
 * accepts it by moving adopted and leaves the old sample for the next pass to unload. While
 * published and adopted differ, the worker leaves that slot alone.
 */
#include "padengine/PadSampleLoader.h"

#include <string>

#include "plugin/HostServices.h"
#include "plugin/LoadProblems.h"
#include "samples/CorvoPCMSampleCenter.h"
#include "samples/TolvarSampleCenter.h"
#include "samples/XandelPCMSampleCenter.h"

namespace velmar::sorvik::plugin::corvo {

CorvoPCMSample* CorvoLoaderTraits::load(const std::string& path, float seconds) {
    return CorvoPCMSampleCenter::loadAsync(path, seconds);
}

void CorvoLoaderTraits::unload(const std::string& path, float seconds) {
    CorvoPCMSampleCenter::unload(path, seconds);
}

xandel::XandelPCMSample* XandelLoaderTraits::load(const std::string& path, float seconds) {
    return xandel::XandelPCMSampleCenter::loadAsync(path, seconds);
}

void XandelLoaderTraits::unload(const std::string& path, float seconds) {
    xandel::XandelPCMSampleCenter::unload(path, seconds);
}

velmar::tarnvex::TolvarSample* TolvarLoaderTraits::load(const std::string& path, float seconds) {
    return velmar::tarnvex::TolvarSampleCenter::loadAsync(path, seconds);
}

void TolvarLoaderTraits::unload(const std::string& path, float seconds) {
    velmar::tarnvex::TolvarSampleCenter::unload(path, seconds);
}

template <class Traits>
BasicPadSampleLoader<Traits>::BasicPadSampleLoader(int parts, float seconds) : seconds_(seconds) {
    for (int p = 0; p < parts; ++p)
        slots_.push_back(std::make_unique<Slot>());
    worker_ = std::thread([this] {
        velmar::ostin::set_thread_name("pad sample load");
        run_();
    });
}

template <class Traits> BasicPadSampleLoader<Traits>::~BasicPadSampleLoader() {
    // Cleared before the release: the worker tests the flag only between passes, so a release that
    // came first could let it loop back into acquire() and leave join() waiting forever.
    running_.store(false);
    signal_.release();
    worker_.join();
    for (const auto& slot : slots_) {
        unload_(slot->retired.exchange(nullptr));
        if (slot->published.load() != slot->adopted.load())
            unload_(slot->result.exchange(nullptr));
    }
}

template <class Traits> void BasicPadSampleLoader<Traits>::wake_() noexcept {
    if (!signalled_.exchange(true))
        signal_.release();
}

template <class Traits> void BasicPadSampleLoader<Traits>::request(int part, uint64_t identifier) noexcept {
    if (part < 0 || size_t(part) >= slots_.size())
        return;
    Slot& slot = *slots_[size_t(part)];
    slot.wanted.store(identifier, std::memory_order_relaxed);
    slot.requested.fetch_add(1, std::memory_order_release);
    wake_();
}

// Changes nothing in the slot, so it gives the same result until retire() is called. That call
// must follow each successful take, even with a null sample, or the worker gives the part nothing
// more. Unlike request(), it expects a valid part index.
template <class Traits> bool BasicPadSampleLoader<Traits>::take(int part, Sample*& sample) noexcept {
    Slot& slot = *slots_[size_t(part)];
    const uint64_t published = slot.published.load(std::memory_order_acquire);
    if (published == slot.adopted.load(std::memory_order_relaxed))
        return false;
    sample = slot.result.load(std::memory_order_acquire);
    return true;
}

template <class Traits> void BasicPadSampleLoader<Traits>::retire(int part, Sample* old) noexcept {
    Slot& slot = *slots_[size_t(part)];
    slot.retired.store(old, std::memory_order_relaxed);
    slot.adopted.store(slot.published.load(std::memory_order_relaxed), std::memory_order_release);
    wake_();
}

template <class Traits> bool BasicPadSampleLoader<Traits>::awaiting(int part) const noexcept {
    if (part < 0 || size_t(part) >= slots_.size())
        return false;
    const Slot& slot = *slots_[size_t(part)];
    // The request counters are compared first. pass_() sets handled after published, so a reader
    // that finds the request handled also sees its result; in the other order a result arriving
    // between the two tests could be missed.
    return slot.requested.load(std::memory_order_acquire) != slot.handled.load(std::memory_order_acquire) ||
           slot.published.load(std::memory_order_acquire) != slot.adopted.load(std::memory_order_acquire);
}

template <class Traits> bool BasicPadSampleLoader<Traits>::settled() const noexcept {
    for (size_t p = 0; p < slots_.size(); ++p)
        if (awaiting(int(p)))
            return false;
    return true;
}

template <class Traits> void BasicPadSampleLoader<Traits>::unload_(Sample* sample) {
    if (sample)
        Traits::unload(sample->path(), sample->seconds());
}

template <class Traits> bool BasicPadSampleLoader<Traits>::pass_() {
    bool published = false;
    for (size_t part = 0; part < slots_.size(); ++part) {
        Slot& slot = *slots_[part];
        // A new result waits until the render thread has taken the last one.
        if (slot.adopted.load(std::memory_order_acquire) != slot.published.load(std::memory_order_relaxed))
            continue;
        // Returned to the centre before the slot reads as empty, so a waiting caller sees
        // the release done. The render thread writes the slot again only after the next
        // result, which comes later in this pass.
        unload_(slot.retired.load(std::memory_order_relaxed));
        slot.retired.store(nullptr);
        // The count is read before the identifier. Three quick requests can move it from 0 to 3
        // and cause one lookup, of the latest identifier; a request arriving just after this read
        // leaves the counts unequal, so a later pass looks again.
        const uint64_t requested = slot.requested.load(std::memory_order_acquire);
        if (requested == slot.handled.load(std::memory_order_relaxed))
            continue;
        const uint64_t identifier = slot.wanted.load(std::memory_order_relaxed);
        Library* library = library_.load();
        const std::string path =
            library && identifier != 0 ? library->getSamplePath(identifier) : std::string();
        // A pad that asks for a sample no folder holds stays silent.
        if (library && identifier != 0 && path.empty())
            LoadProblems::reportAndPrint("pad sample: sample " + std::to_string(identifier) +
                                         ", which a pad asks for, is in no sample folder");
        // An unchanged path publishes nothing and the part keeps its sample. An empty path after a
        // filled one publishes null, which takes the sample from the pad.
        if (path != slot.path) {
            slot.path = path;
            Sample* sample = path.empty() ? nullptr : Traits::load(path, seconds_);
            if (sample)
                sample->waitUntilLoaded();
            if (sample && beforeHandOver_)
                beforeHandOver_(int(part));
            slot.result.store(sample, std::memory_order_relaxed);
            slot.published.fetch_add(1, std::memory_order_release);
            published = true;
        }
        // Counted as handled only once its result is out, so waiting callers see it.
        slot.handled.store(requested);
    }
    return published;
}

template <class Traits> void BasicPadSampleLoader<Traits>::run_() {
    while (running_.load()) {
        signal_.acquire();
        // Cleared before the pass, so a request arriving while it runs signals again and gets
        // another pass.
        signalled_.store(false);
        // Read before the pass, so wake() calls made during it do not count as served yet.
        const uint64_t woken = woken_.load();
        pass_();
        if (afterPass_)
            afterPass_();
        served_.store(woken);
        // Taking the mutex after the stores closes the gap between a waiter's test and its sleep;
        // without it the notification could fall in between and be lost.
        std::lock_guard lock(idleMutex_);
        idleCondition_.notify_all();
    }
}

template <class Traits> void BasicPadSampleLoader<Traits>::waitUntilIdle() {
    std::unique_lock lock(idleMutex_);
    idleCondition_.wait(lock, [this] {
        if (served_.load() != woken_.load())
            return false;
        // Results not yet taken block further requests of that pad; they count as done.
        for (const auto& slot : slots_) {
            // With sample A untaken and B requested since, the part counts as done here; settle()
            // then adopts A, and retire() wakes the worker for B.
            const bool pending = slot->published.load() != slot->adopted.load();
            if (!pending && (slot->requested.load() != slot->handled || slot->retired.load() != nullptr))
                return false;
        }
        return true;
    });
}

// The member functions defined above are visible only here, so a further traits type needs its own
// line or its users fail to link.
template class BasicPadSampleLoader<CorvoLoaderTraits>;
template class BasicPadSampleLoader<XandelLoaderTraits>;
template class BasicPadSampleLoader<TolvarLoaderTraits>;

} // namespace velmar::sorvik::plugin::corvo
