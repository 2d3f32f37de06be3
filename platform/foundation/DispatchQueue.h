// Queues of blocks: the main queue (run by the main run loop), a concurrent global
// queue and serial queues each backed by one thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace fnd {

class DispatchQueue {
public:
    enum class Kind { Main, Global, Serial };
    class Worker;

    static DispatchQueue& main();
    static DispatchQueue& global();
    // One thread per queue, blocks in FIFO order. Destroying the queue runs the
    // blocks already queued, then ends the thread.
    static std::shared_ptr<DispatchQueue> makeSerial(const std::string& label);

    ~DispatchQueue();
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

    void async(std::function<void()> block);
    // Main queue: measured on the main run loop's clock. Others: real time.
    void after(double seconds, std::function<void()> block);
    // Returns once the block has run; an exception it throws reaches the caller.
    // Called from a block of the same queue (or, for the main queue, from the thread
    // pumping the main run loop) the block runs at once instead of deadlocking. On
    // the global queue it runs on the calling thread. From another thread the main
    // queue's sync waits until the main run loop is pumped.
    void sync(std::function<void()> block);

    Kind kind() const { return kind_; }
    const std::string& label() const { return label_; }
    // True on a thread currently running a block of this queue.
    bool isCurrent() const;

    DispatchQueue(Kind kind, std::string label);

private:
    Kind kind_ = Kind::Main;
    std::string label_;
    std::shared_ptr<Worker> worker_; // none for the main queue
};

} // namespace fnd
