/*
 * Runs blocks on the main run loop or on worker threads: soon, after a delay, or while the caller
 * waits. Serial and global queues own a Worker whose threads share one FIFO; the main queue has
 * none and passes its blocks to RunLoop::main(). Every block runs with a thread-local pointer
 * naming its queue, which sync reads to avoid waiting for itself. Delayed blocks for workers wait
 * in one shared scheduler, which holds workers weakly, so a pending delay does not keep a queue's
 * worker alive.
 */
#include "foundation/DispatchQueue.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <future>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

#include "foundation/RunLoop.h"
#include "foundation/ThreadName.h"

namespace fnd {

namespace {

// Null while the thread runs no queue's block.
thread_local const DispatchQueue* tCurrentQueue = nullptr;

// Puts back the earlier queue rather than null, because blocks nest: when a serial queue's block
// calls sync on the global queue, the serial queue is current again afterwards.
class CurrentQueueScope {
public:
    explicit CurrentQueueScope(const DispatchQueue* queue) : saved_(tCurrentQueue) { tCurrentQueue = queue; }
    ~CurrentQueueScope() { tCurrentQueue = saved_; }
    CurrentQueueScope(const CurrentQueueScope&) = delete;
    CurrentQueueScope& operator=(const CurrentQueueScope&) = delete;

private:
    const DispatchQueue* saved_;
};

// The block as the queue runs it: the queue is current while it runs.
std::function<void()> runningOn(const DispatchQueue* queue, std::function<void()> block) {
    return [queue, block = std::move(block)] {
        CurrentQueueScope scope(queue);
        block();
    };
}

} // namespace

// Threads taking blocks from one FIFO.
class DispatchQueue::Worker : public std::enable_shared_from_this<Worker> {
public:
    explicit Worker(std::string label) : label_(std::move(label)) {}

    // Separate from the constructor because shared_from_this needs an owning shared_ptr to exist.
    // Each thread holds a reference of its own, so the Worker outlives even a detached thread.
    void start(size_t threadCount) {
        for (size_t i = 0; i < threadCount; ++i)
            threads_.emplace_back([self = shared_from_this()] { self->run_(); });
    }

    // False when the worker is shutting down and the block was dropped.
    bool push(std::function<void()> block) {
        {
            std::lock_guard lock(mutex_);
            // Tested under the same lock as the push, so a block is either refused or queued
            // before stopping, and then still runs.
            if (stopping_)
                return false;
            blocks_.push_back(std::move(block));
        }
        wake_.notify_one();
        return true;
    }

    // Lets the threads finish what is queued before they end, so the caller waits for those
    // blocks, except on a thread it detaches. It must not hold the mutex while joining, since the
    // threads need it to finish.
    void shutdown() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& thread : threads_) {
            if (thread.get_id() == std::this_thread::get_id())
                thread.detach(); // the queue was released by one of its own blocks
            else if (thread.joinable())
                thread.join();
        }
    }

private:
    void run_() {
        setThreadName(label_);
        while (true) {
            // Lives for one pass, so what the block captured is released, outside the lock, before
            // the thread waits again.
            std::function<void()> block;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !blocks_.empty(); });
                if (blocks_.empty())
                    return; // stopping, and everything queued has run
                block = std::move(blocks_.front());
                blocks_.pop_front();
            }
            // An exception leaving a thread's function would end the process; here it is reported
            // and the thread takes the next block.
            try {
                block();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "uncaught exception in queue %s: %s\n", label_.c_str(), e.what());
            } catch (...) {
                std::fprintf(stderr, "uncaught exception in queue %s\n", label_.c_str());
            }
        }
    }

    std::string label_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> blocks_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

namespace {

// One thread that hands delayed blocks of the global and serial queues to their
// workers when their time has come.
class DelayScheduler {
public:
    static DelayScheduler& shared() {
        // Never destroyed: its thread runs until the process ends.
        static DelayScheduler* scheduler = new DelayScheduler();
        return *scheduler;
    }

    void schedule(double seconds, std::weak_ptr<DispatchQueue::Worker> worker, std::function<void()> block) {
        // Negative delays become 0 and huge ones 1e9 seconds, about 31 years, so adding the delay
        // to the current time cannot overflow.
        const auto delay = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(std::clamp(seconds, 0.0, 1e9)));
        {
            std::lock_guard lock(mutex_);
            entries_.push(Entry{std::chrono::steady_clock::now() + delay, sequence_++, std::move(worker),
                                std::move(block)});
            // Started by the first delayed block, and under the lock, so two callers cannot both
            // start it.
            if (!thread_.joinable())
                thread_ = std::thread([this] { run_(); });
        }
        wake_.notify_one();
    }

private:
    struct Entry {
        std::chrono::steady_clock::time_point due;
        uint64_t sequence = 0;
        std::weak_ptr<DispatchQueue::Worker> worker;
        std::function<void()> block;
        // Turns the priority queue into earliest first. Blocks due at the same instant keep the
        // order they were scheduled in.
        bool operator>(const Entry& other) const {
            return due != other.due ? due > other.due : sequence > other.sequence;
        }
    };

    void run_() {
        setThreadName("fnd.delay");
        std::unique_lock lock(mutex_);
        while (true) {
            if (entries_.empty()) {
                wake_.wait(lock);
                continue;
            }
            const auto due = entries_.top().due;
            if (std::chrono::steady_clock::now() < due) {
                // A new entry also ends this wait, and the loop then looks at the top again. While
                // it waits for a block due in 10 seconds, one due in 1 second takes over.
                wake_.wait_until(lock, due);
                continue;
            }
            // top() is const, hence the cast. Moving empties the block and the worker reference,
            // but leaves due and sequence intact for the comparisons in pop().
            Entry entry = std::move(const_cast<Entry&>(entries_.top()));
            entries_.pop();
            // Released so that schedule() is not held up while the block goes to its worker.
            lock.unlock();
            // Fails once the worker is gone, and the block is then dropped without running.
            if (auto worker = entry.worker.lock())
                worker->push(std::move(entry.block));
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> entries_;
    uint64_t sequence_ = 0;
    std::thread thread_;
};

} // namespace

DispatchQueue::DispatchQueue(Kind kind, std::string label) : kind_(kind), label_(std::move(label)) {
    if (kind_ == Kind::Main)
        return;
    worker_ = std::make_shared<Worker>(label_);
    // One thread is what keeps a serial queue in order. The global queue gets at least two, even
    // where the hardware count is reported as 0.
    const size_t threads = kind_ == Kind::Serial ? 1 : std::max(2u, std::thread::hardware_concurrency());
    worker_->start(threads);
}

DispatchQueue::~DispatchQueue() {
    // Returns after the queued blocks have run, unless one of them is what released the queue.
    if (worker_)
        worker_->shutdown();
}

DispatchQueue& DispatchQueue::main() {
    static DispatchQueue queue(Kind::Main, "main");
    return queue;
}

DispatchQueue& DispatchQueue::global() {
    // Never destroyed: its threads run until the process ends.
    static DispatchQueue* queue = new DispatchQueue(Kind::Global, "fnd.global");
    return *queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::makeSerial(const std::string& label) {
    return std::make_shared<DispatchQueue>(Kind::Serial, label);
}

// True only inside a block of this queue; other code on the main thread gets false from the main
// queue.
bool DispatchQueue::isCurrent() const {
    return tCurrentQueue == this;
}

void DispatchQueue::async(std::function<void()> block) {
    if (!block)
        return;
    auto wrapped = runningOn(this, std::move(block));
    if (kind_ == Kind::Main)
        RunLoop::main().perform(std::move(wrapped));
    else
        worker_->push(std::move(wrapped));
}

void DispatchQueue::after(double seconds, std::function<void()> block) {
    if (!block)
        return;
    auto wrapped = runningOn(this, std::move(block));
    if (kind_ == Kind::Main)
        RunLoop::main().performAfter(seconds, std::move(wrapped));
    else
        DelayScheduler::shared().schedule(seconds, worker_, std::move(wrapped));
}

void DispatchQueue::sync(std::function<void()> block) {
    if (!block)
        return;
    // Waiting for one's own thread would never end, so those cases run in place. The global queue
    // promises no order, so its blocks can run on the caller's thread as well.
    const bool inline_ =
        isCurrent() || kind_ == Kind::Global || (kind_ == Kind::Main && RunLoop::main().isOwnerThread());
    if (inline_) {
        CurrentQueueScope scope(this);
        block();
        return;
    }
    // The block holds the only promise, so a block dropped unrun (a reset run loop)
    // ends the wait with an exception instead of hanging.
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    // The block can be captured by reference because the caller stays in this call until it is
    // done. The promise sits in a shared_ptr because std::function needs a copyable callable.
    auto wrapped = [this, &block, done = std::move(done)] {
        CurrentQueueScope scope(this);
        try {
            block();
            done->set_value();
        } catch (...) {
            // Carries the exception to the waiting caller, where get() throws it again, instead of
            // letting it reach the worker or the run loop.
            done->set_exception(std::current_exception());
        }
    };
    if (kind_ == Kind::Main)
        RunLoop::main().perform(std::move(wrapped));
    else if (!worker_->push(std::move(wrapped)))
        return;
    finished.get();
}

} // namespace fnd
