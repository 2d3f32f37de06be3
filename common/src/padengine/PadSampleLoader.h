// Loads the pads' samples off the render thread. The render thread only writes the
// identifier a pad wants and takes back samples that have finished loading; a worker
// thread resolves identifiers through the library, asks the sample centre, waits for the
// load and hands the sample over, and returns released samples to the centre. Nothing on
// the render side allocates, locks or waits. Requests coalesce: a pad that changes its
// sample several times before the worker looks gets only the last one.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "samples/CorvoPCMSample.h"
#include "samples/CorvoSampleLibrary.h"
#include "samples/TolvarSample.h"
#include "samples/XandelPCMSample.h"
#include "samples/XandelSampleLibrary.h"

namespace velmar::sorvik::plugin::corvo {

// The sample class, its centre and the catalogue that resolves identifiers.
struct CorvoLoaderTraits {
    using Sample = CorvoPCMSample;
    using Library = velmar::pelk::CorvoSampleLibrary;
    static Sample* load(const std::string& path, float seconds);
    static void unload(const std::string& path, float seconds);
};

struct XandelLoaderTraits {
    using Sample = xandel::XandelPCMSample;
    using Library = velmar::pelk::XandelSampleLibrary;
    static Sample* load(const std::string& path, float seconds);
    static void unload(const std::string& path, float seconds);
};

struct TolvarLoaderTraits {
    using Sample = velmar::tarnvex::TolvarSample;
    using Library = velmar::pelk::CorvoSampleLibrary;
    static Sample* load(const std::string& path, float seconds);
    static void unload(const std::string& path, float seconds);
};

template <class Traits> class BasicPadSampleLoader {
public:
    using Sample = typename Traits::Sample;
    using Library = typename Traits::Library;

    BasicPadSampleLoader(int parts, float seconds);
    // Stops the worker and returns every sample it still holds to the centre.
    ~BasicPadSampleLoader();
    BasicPadSampleLoader(const BasicPadSampleLoader&) = delete;
    BasicPadSampleLoader& operator=(const BasicPadSampleLoader&) = delete;

    // Main thread, before rendering starts or under the processing lock.
    void setLibrary(Library* library) noexcept { library_.store(library); }
    // Main thread, before the first request: runs on the worker once a part's new sample (not
    // none) has loaded, before it is handed over, to ready what the part needs to play it.
    void setBeforeHandOver(std::function<void(int part)> prepare) { beforeHandOver_ = std::move(prepare); }
    // Main thread, before the first request: runs on the worker after each of its passes, for
    // work the render thread asks for with wake().
    void setAfterPass(std::function<void()> job) { afterPass_ = std::move(job); }
    // Render thread: the worker runs a pass, and the job of setAfterPass, soon.
    void wake() noexcept {
        woken_.fetch_add(1);
        wake_();
    }

    // Render thread.
    void request(int part, uint64_t identifier) noexcept;
    // True when a new sample (maybe none) is ready for the part; it is stored in `sample`.
    bool take(int part, Sample*& sample) noexcept;
    // Hands back the sample the part played before it took the new one (null is fine).
    void retire(int part, Sample* old) noexcept;
    // True while the part may still get another sample: a request not yet looked at, or
    // a result not yet taken. Any thread.
    bool awaiting(int part) const noexcept;
    // True when no part awaits a sample.
    bool settled() const noexcept;

    // Blocks until every request made so far has been handed over, and the worker has run its
    // job after every wake() so far (tests, tools).
    void waitUntilIdle();

    // Render thread: each part takes its finished load, and a pad whose note waited for
    // its sample plays the note as the sample arrives (`start(part, velocity)`).
    template <class Parts, class Start>
    void adopt(Parts& parts, int count, std::vector<int32_t>& deferred, Start start) noexcept {
        for (int p = 0; p < count; ++p) {
            Sample* ready = nullptr;
            if (take(p, ready))
                retire(p, parts[size_t(p)]->setSample(ready));
            if (deferred[size_t(p)] != 0 && !awaiting(p)) {
                start(p, deferred[size_t(p)]);
                deferred[size_t(p)] = 0;
            }
        }
    }
    // Offline: the render thread waits until every requested sample is in its pad, so
    // what plays never depends on how fast the loads are.
    template <class Adopt> void settle(std::atomic<bool>& requested, Adopt adopt) {
        requested.store(false, std::memory_order_relaxed);
        while (!settled()) {
            waitUntilIdle();
            adopt();
        }
    }

private:
    struct Slot {
        std::atomic<uint64_t> wanted{0};
        std::atomic<uint64_t> requested{0}; // render: count of requests
        std::atomic<uint64_t> published{0}; // worker: count of results
        std::atomic<uint64_t> adopted{0};   // render: results taken
        std::atomic<Sample*> result{nullptr};
        std::atomic<Sample*> retired{nullptr};
        std::atomic<uint64_t> handled{0}; // worker: requests looked at
        std::string path;                 // worker only
    };

    void wake_() noexcept;
    void run_();
    bool pass_();
    void unload_(Sample* sample);

    float seconds_;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::atomic<Library*> library_{nullptr};
    std::function<void(int part)> beforeHandOver_;
    std::function<void()> afterPass_;
    std::atomic<uint64_t> woken_{0};  // render: count of wake() calls
    std::atomic<uint64_t> served_{0}; // worker: wake() calls its job has run after
    std::counting_semaphore<> signal_{0};
    std::atomic<bool> signalled_{false};
    std::atomic<bool> running_{true};
    std::mutex idleMutex_;
    std::condition_variable idleCondition_;
    std::thread worker_;
};

extern template class BasicPadSampleLoader<CorvoLoaderTraits>;
extern template class BasicPadSampleLoader<XandelLoaderTraits>;
extern template class BasicPadSampleLoader<TolvarLoaderTraits>;

using PadSampleLoader = BasicPadSampleLoader<CorvoLoaderTraits>;

} // namespace velmar::sorvik::plugin::corvo
