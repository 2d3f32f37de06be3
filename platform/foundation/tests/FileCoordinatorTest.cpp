/*
 * Makes threads meet inside coordinated file accesses and checks which of them wait for each
 * other. Signals hold an accessor open at a known point, and a wait observer reports when a
 * coordinator has to wait, so the tests need no sleeps. Where blocking is expected, the order is:
 * start the holder, wait until it is inside, start the contender, wait for the report, check that
 * it has not run, then release and join. The tests create none of the files they name.
 */
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "foundation/FileCoordinator.h"

using fnd::FileCoordinator;

namespace {

// A one-shot signal with a bounded wait, so a wrong result fails instead of hanging.
class Signal {
public:
    // The flag changes under the mutex so that a waiter cannot find it false and then miss the
    // notification before it sleeps. It is never cleared, so a wait that begins after set returns
    // at once.
    void set() {
        {
            std::lock_guard lock(mutex_);
            set_ = true;
        }
        cv_.notify_all();
    }
    // Returns the flag's final value: true once set, false if ten seconds pass without it. The
    // predicate also absorbs spurious wakeups.
    bool wait() {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, std::chrono::seconds(10), [&] { return set_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool set_ = false;
};

// Installs the wait callback for one scope. The hook is static and fires for waits on other
// threads, so only one of these should exist at a time: the destructor installs null, not the
// observer that was there before.
struct WaitObserver {
    explicit WaitObserver(std::function<void()> f) { FileCoordinator::setWaitObserver(std::move(f)); }
    ~WaitObserver() { FileCoordinator::setWaitObserver(nullptr); }
};

} // namespace

TEST(FileCoordinator, WriterWaitsForAReaderOfTheSameItemOrAnItemBelowIt) {
    // The writer names first the file being read, then the folder above it. Deleting /docs would
    // take kick.wav with it, so both must wait.
    for (const char* written : {"/docs/kick.wav", "/docs"}) {
        Signal readerInside, releaseReader, writerWaiting;
        std::atomic<bool> wrote{false};
        // Declared after the Signal its callback captures, so it is destroyed first and the hook
        // is gone before that Signal is.
        WaitObserver observer([&] { writerWaiting.set(); });
        std::thread reader([&] {
            FileCoordinator().coordinateReading("/docs/kick.wav", FileCoordinator::ReadingOptions::None,
                                                [&](const std::string&) {
                                                    readerInside.set();
                                                    // The read claim lasts as long as this accessor
                                                    // runs, so blocking here keeps the item held.
                                                    releaseReader.wait();
                                                });
        });
        ASSERT_TRUE(readerInside.wait());
        std::thread writer([&] {
            FileCoordinator().coordinateWriting(written, FileCoordinator::WritingOptions::ForDeleting,
                                                [&](const std::string&) { wrote = true; });
        });
        // This wait gives the next check its meaning: wrote is then false because the writer is
        // held up, not because its thread has yet to start.
        EXPECT_TRUE(writerWaiting.wait()) << written;
        EXPECT_FALSE(wrote) << written;
        releaseReader.set();
        reader.join();
        writer.join();
        EXPECT_TRUE(wrote) << written;
    }
}

TEST(FileCoordinator, ReadersOverlapAndOtherItemsDoNotWait) {
    // Each accessor waits inside until the other has entered: serialised access would time out.
    struct Case {
        const char* first;
        bool firstWrites;
        const char* second;
        bool secondWrites;
    };
    // Two readers of one file, writers of two siblings, and writers of two names where one is the
    // start of the other as text. /docs/ab begins with /docs/a but is not below it, so a prefix
    // test that ignored the separator would make the third pair wait.
    const Case cases[] = {{"/docs/kick.wav", false, "/docs/kick.wav", false},
                          {"/docs/kick.wav", true, "/docs/snare.wav", true},
                          {"/docs/a", true, "/docs/ab", true}};
    for (const Case& c : cases) {
        Signal firstInside, secondInside;
        std::atomic<bool> waited{false};
        WaitObserver observer([&] { waited = true; });
        auto run = [](const char* path, bool writes, const std::function<void()>& inside) {
            FileCoordinator coordinator;
            if (writes)
                coordinator.coordinateWriting(path, FileCoordinator::WritingOptions::None,
                                              [&](const std::string&) { inside(); });
            else
                coordinator.coordinateReading(path, FileCoordinator::ReadingOptions::None,
                                              [&](const std::string&) { inside(); });
        };
        // Plain bools are enough: each is written by one thread and read after both joins.
        bool firstSaw = false, secondSaw = false;
        std::thread a([&] { run(c.first, c.firstWrites, [&] { firstInside.set(); firstSaw = secondInside.wait(); }); });
        std::thread b([&] { run(c.second, c.secondWrites, [&] { secondInside.set(); secondSaw = firstInside.wait(); }); });
        a.join();
        b.join();
        EXPECT_TRUE(firstSaw && secondSaw) << c.first << " / " << c.second;
        EXPECT_FALSE(waited) << c.first << " / " << c.second;
    }
}

TEST(FileCoordinator, BatchHoldsItsItemsAndTheSameThreadCoordinatesThemAgain) {
    Signal batchInside, releaseBatch, otherWaiting;
    std::atomic<bool> otherRead{false};
    std::vector<std::string> handed;
    WaitObserver observer([&] { otherWaiting.set(); });
    std::thread batch([&] {
        const std::vector<std::string> items{"/docs/a.wav", "/docs/b.wav"};
        FileCoordinator coordinator;
        coordinator.prepareForReadingItems(items, FileCoordinator::ReadingOptions::WithoutChanges, items,
                                           FileCoordinator::WritingOptions::ForDeleting, [&] {
                                               // This thread already holds the items through the
                                               // batch, so the nested writes must be let through;
                                               // otherwise they would wait for the very batch they
                                               // run in.
                                               for (const auto& item : items)
                                                   coordinator.coordinateWriting(
                                                       item, FileCoordinator::WritingOptions::ForDeleting,
                                                       [&](const std::string& path) { handed.push_back(path); });
                                               batchInside.set();
                                               releaseBatch.wait();
                                           });
    });
    ASSERT_TRUE(batchInside.wait());
    // The batch thread is still running, but it filled handed before setting batchInside, and the
    // Signal's mutex orders those writes before this read.
    EXPECT_EQ(handed, (std::vector<std::string>{"/docs/a.wav", "/docs/b.wav"}));
    // The nested writes have ended by now, so what holds this reader up is the batch's own writing
    // claim on b.wav, which lasts until its accessor returns.
    std::thread other([&] {
        FileCoordinator().coordinateReading("/docs/b.wav", FileCoordinator::ReadingOptions::None,
                                            [&](const std::string&) { otherRead = true; });
    });
    EXPECT_TRUE(otherWaiting.wait());
    EXPECT_FALSE(otherRead);
    releaseBatch.set();
    batch.join();
    other.join();
    EXPECT_TRUE(otherRead);
}

TEST(FileCoordinator, PathsThatAreNotAbsoluteAreRefusedWithoutRunningTheAccessor) {
    for (const char* path : {"", "kick.wav", "../kick.wav"}) {
        bool ran = false;
        // The coordinating calls return an optional error: a value means refusal, and an empty one
        // means success, as in the last check of this test.
        const auto error = FileCoordinator().coordinateWriting(path, FileCoordinator::WritingOptions::ForDeleting,
                                                               [&](const std::string&) { ran = true; });
        ASSERT_TRUE(error.has_value()) << path;
        EXPECT_EQ(error->code, FileCoordinator::kInvalidURLError);
        EXPECT_FALSE(ran);
    }
    std::string handed;
    // The accessor gets a plain normalised path: the file scheme is dropped, the double slash and
    // the "." step collapse, and letter case stays as it was.
    EXPECT_FALSE(FileCoordinator().coordinateReading("file:///docs//Drums/./kick.wav",
                                                     FileCoordinator::ReadingOptions::None,
                                                     [&](const std::string& path) { handed = path; }));
    EXPECT_EQ(handed, "/docs/Drums/kick.wav");
}
