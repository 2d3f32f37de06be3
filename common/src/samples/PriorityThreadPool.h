// A small pool of named worker threads running queued tasks by priority, first come first
// served among equal priorities. `push` queues at priority 0, so tasks run in push order.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "plugin/HostServices.h"

namespace velmar::ostin::core {

struct mutex_lock_policy {};

template <typename Task> class TaskDispatcherBase {
public:
    virtual ~TaskDispatcherBase() = default;
    virtual void runOne() = 0;
    virtual void runAll() = 0;
    virtual void run() = 0;
    virtual void stop() = 0;
    virtual void waitUntilIdle() = 0;
    virtual void push(Task task) = 0;
    virtual void waitForTask() = 0;
};

template <typename Priority, bool Fifo, typename LockPolicy, typename Task>
class PriorityTaskDispatcher : public TaskDispatcherBase<Task> {
public:
    PriorityTaskDispatcher() : heapMutex_(std::make_unique<std::mutex>()) {}

    void runOne() override { run_(true); }
    void runAll() override { run_(false); }

    void run() override {
        while (running_.load()) {
            runAll();
            waitForTask();
        }
    }

    void stop() override {
        running_.store(false);
        std::lock_guard wake(wakeMutex_);
        stopping_ = true;
        wakeCondition_.notify_all();
    }

    void waitUntilIdle() override {
        std::unique_lock idle(idleMutex_);
        idleCondition_.wait(idle, [this] {
            std::lock_guard heap(*heapMutex_);
            return heap_.empty() && active_.load() == 0;
        });
    }

    void push(Task task) override { push(std::move(task), Priority{}); }

    void push(Task task, Priority priority) {
        {
            std::lock_guard heap(*heapMutex_);
            heap_.push_back(Entry{std::move(task), priority, sequence_++});
            std::push_heap(heap_.begin(), heap_.end(), later_);
        }
        std::lock_guard wake(wakeMutex_);
        wakeCondition_.notify_one();
    }

    void waitForTask() override {
        std::unique_lock wake(wakeMutex_);
        wakeCondition_.wait(wake, [this] {
            std::lock_guard heap(*heapMutex_);
            return !heap_.empty() || stopping_;
        });
    }

    bool running() const { return running_.load(); }

private:
    struct Entry {
        Task task;
        Priority priority;
        uint64_t sequence;
    };
    // The heap's top is the entry that comes first: higher priority, then lower sequence.
    static bool later_(const Entry& a, const Entry& b) {
        if (a.priority != b.priority)
            return a.priority < b.priority;
        return a.sequence > b.sequence;
    }

    void run_(bool once) {
        ++active_;
        for (;;) {
            Task task;
            {
                std::lock_guard heap(*heapMutex_);
                if (heap_.empty())
                    break;
                std::pop_heap(heap_.begin(), heap_.end(), later_);
                task = std::move(heap_.back().task);
                heap_.pop_back();
            }
            task();
            if (once)
                break;
        }
        --active_;
        std::lock_guard idle(idleMutex_);
        idleCondition_.notify_all();
    }

    std::atomic<bool> running_{true};
    std::atomic<int32_t> active_{0};
    uint64_t sequence_ = 0;
    std::unique_ptr<std::mutex> heapMutex_;
    std::mutex wakeMutex_;
    std::mutex idleMutex_;
    std::condition_variable wakeCondition_;
    std::condition_variable idleCondition_;
    std::vector<Entry> heap_;
    bool stopping_ = false; // guarded by the wake mutex
};

template <typename Task> class ThreadPoolBase {
public:
    virtual ~ThreadPoolBase() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void waitUntilIdle() = 0;
    virtual void push(Task task) = 0;
};

template <typename Priority, bool Fifo, typename LockPolicy, typename Task>
class PriorityThreadPool : public ThreadPoolBase<Task> {
public:
    PriorityThreadPool(std::string name, uint64_t workers) : name_(std::move(name)), count_(workers) {
        start();
    }
    // Stops the workers after their current task and joins them.
    ~PriorityThreadPool() override { stop(); }

    void start() override {
        if (!workers_.empty())
            return;
        for (uint64_t i = 0; i < count_; ++i)
            workers_.emplace_back([this, i] {
                velmar::ostin::set_thread_name(workerName(i));
                dispatcher_.run();
            });
    }

    void stop() override {
        dispatcher_.stop();
        for (std::thread& worker : workers_)
            if (worker.joinable())
                worker.join();
        workers_.clear();
    }

    void waitUntilIdle() override { dispatcher_.waitUntilIdle(); }
    void push(Task task) override { dispatcher_.push(std::move(task)); }

    uint64_t workerCount() const { return count_; }
    // The name worker i gives its thread (the system keeps its first 15 bytes).
    std::string workerName(uint64_t i) const { return name_ + " " + std::to_string(i); }

private:
    std::string name_;
    uint64_t count_ = 0;
    std::vector<std::thread> workers_;
    PriorityTaskDispatcher<Priority, Fifo, LockPolicy, Task> dispatcher_;
};

using SamplePool = PriorityThreadPool<unsigned long, true, mutex_lock_policy, std::function<void()>>;

} // namespace velmar::ostin::core
