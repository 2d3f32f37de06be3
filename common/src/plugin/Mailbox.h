// A bounded multi-producer, single-consumer message list for handing results from
// the render thread (and any other thread) to the main thread without locks or
// allocation. Producers take nodes from a fixed pool and publish them with one
// compare-and-swap; the consumer takes everything published at once and reads it
// oldest first. When the pool is exhausted (nobody drained for a long time) a push
// is dropped and counted instead of growing memory on the render thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

namespace velmar::ostin::core {

namespace impl {

// The node pool of one mailbox. Nodes are addressed by index so that the free-list
// head can carry a change counter in the same 64-bit word: a producer that read a
// node's successor and was overtaken (the node taken, used and returned meanwhile)
// fails its compare-and-swap because the counter moved on.
template <class T> class MailServer {
public:
    static constexpr std::uint32_t kNil = 0xFFFFFFFFu;

    struct Node {
        std::atomic<std::uint32_t> next{kNil};
        std::optional<T> slot;
    };

    explicit MailServer(std::size_t count)
        : nodes_(std::make_unique<Node[]>(count)), count_(static_cast<std::uint32_t>(count)) {
        if (count_ == 0)
            return;
        for (std::uint32_t i = 0; i + 1 < count_; ++i)
            nodes_[i].next.store(i + 1, std::memory_order_relaxed);
        freeHead_.store(pack_(0, 0), std::memory_order_release);
    }

    MailServer(const MailServer&) = delete;
    MailServer& operator=(const MailServer&) = delete;

    std::size_t capacity() const noexcept { return count_; }
    Node& node(std::uint32_t index) noexcept { return nodes_[index]; }

    // A free node's index, or kNil when every node is in use.
    std::uint32_t obtain() noexcept {
        std::uint64_t head = freeHead_.load(std::memory_order_acquire);
        for (;;) {
            const std::uint32_t index = indexOf_(head);
            if (index == kNil)
                return kNil;
            const std::uint32_t next = nodes_[index].next.load(std::memory_order_relaxed);
            if (freeHead_.compare_exchange_weak(head, pack_(next, tagOf_(head) + 1),
                                                std::memory_order_seq_cst, std::memory_order_acquire))
                return index;
        }
    }

    // Returns a chain of nodes, linked from `first` to `last` through `next`, at once.
    void release(std::uint32_t first, std::uint32_t last) noexcept {
        std::uint64_t head = freeHead_.load(std::memory_order_acquire);
        for (;;) {
            nodes_[last].next.store(indexOf_(head), std::memory_order_relaxed);
            if (freeHead_.compare_exchange_weak(head, pack_(first, tagOf_(head) + 1),
                                                std::memory_order_seq_cst, std::memory_order_acquire))
                return;
        }
    }

    // Nodes on the free list; only meaningful while no other thread uses the pool.
    std::size_t freeCount() const noexcept {
        std::size_t n = 0;
        for (std::uint32_t i = indexOf_(freeHead_.load(std::memory_order_acquire)); i != kNil && n <= count_;
             i = nodes_[i].next.load(std::memory_order_relaxed))
            ++n;
        return n;
    }

private:
    static std::uint64_t pack_(std::uint32_t index, std::uint32_t tag) noexcept {
        return (std::uint64_t(tag) << 32) | index;
    }
    static std::uint32_t indexOf_(std::uint64_t word) noexcept { return static_cast<std::uint32_t>(word); }
    static std::uint32_t tagOf_(std::uint64_t word) noexcept {
        return static_cast<std::uint32_t>(word >> 32);
    }

    std::unique_ptr<Node[]> nodes_;
    std::uint32_t count_ = 0;
    // On its own cache line: producers and the consumer swap it constantly.
    alignas(64) std::atomic<std::uint64_t> freeHead_{pack_(kNil, 0)};
};

} // namespace impl

template <class T> class Mailbox {
    static_assert(std::is_nothrow_move_constructible_v<T> && std::is_nothrow_move_assignable_v<T>,
                  "messages move in and out without throwing");
    using Pool = impl::MailServer<T>;
    static constexpr std::uint32_t kNil = Pool::kNil;

public:
    explicit Mailbox(std::size_t capacity) : pool(std::make_shared<Pool>(capacity)) {}

    Mailbox(const Mailbox&) = delete;
    Mailbox& operator=(const Mailbox&) = delete;

    // Moves the messages in, in order; they become visible to the consumer together.
    // Returns false, dropping the whole range, when the pool has too few free nodes.
    bool push(std::span<T> messages) noexcept {
        if (messages.empty())
            return true;
        std::uint32_t oldest = kNil;
        std::uint32_t newest = kNil;
        for (T& message : messages) {
            const std::uint32_t index = pool->obtain();
            if (index == kNil) {
                if (oldest != kNil) {
                    // Hand back what this call took; the chain runs newest to oldest.
                    for (std::uint32_t i = newest; i != kNil;
                         i = pool->node(i).next.load(std::memory_order_relaxed))
                        pool->node(i).slot.reset();
                    pool->release(newest, oldest);
                }
                dropped_.fetch_add(messages.size(), std::memory_order_relaxed);
                return false;
            }
            auto& node = pool->node(index);
            node.next.store(newest, std::memory_order_relaxed);
            node.slot = std::move(message);
            if (oldest == kNil)
                oldest = index;
            newest = index;
        }
        // Publish the chain. A push-only stack with a take-all consumer is immune to
        // ABA: a successful swap always links to the list that is current.
        std::uint32_t top = head.load(std::memory_order_acquire);
        for (;;) {
            pool->node(oldest).next.store(top, std::memory_order_relaxed);
            if (head.compare_exchange_weak(top, newest, std::memory_order_seq_cst, std::memory_order_acquire))
                return true;
        }
    }

    bool push(T&& message) noexcept { return push(std::span<T>(&message, 1)); }

    // Moves the oldest unread message into `out`; false when nothing is unread.
    // Only one thread may pop.
    bool pop(T& out) noexcept {
        if (cursor == kNil) {
            if (head.load(std::memory_order_acquire) == kNil)
                return false;
            std::uint32_t taken = head.exchange(kNil, std::memory_order_seq_cst);
            if (taken == kNil)
                return false;
            batchLast = taken;
            // Reverse the taken list so that it runs oldest to newest.
            std::uint32_t previous = kNil;
            while (taken != kNil) {
                auto& node = pool->node(taken);
                const std::uint32_t next = node.next.load(std::memory_order_relaxed);
                node.next.store(previous, std::memory_order_relaxed);
                previous = taken;
                taken = next;
            }
            cursor = batchFirst = previous;
        }
        auto& node = pool->node(cursor);
        out = std::move(*node.slot);
        node.slot.reset();
        cursor = node.next.load(std::memory_order_relaxed);
        if (cursor == kNil)
            pool->release(batchFirst, batchLast);
        return true;
    }

    std::size_t capacity() const noexcept { return pool->capacity(); }
    // Messages refused because the pool was full, since creation.
    std::uint64_t dropped() const noexcept { return dropped_.load(std::memory_order_relaxed); }
    std::size_t freeNodes() const noexcept { return pool->freeCount(); }

private:
    std::shared_ptr<Pool> pool;
    std::atomic<std::uint64_t> dropped_{0};
    // Producers' and consumer's data on separate cache lines.
    alignas(64) std::atomic<std::uint32_t> head{kNil};
    alignas(64) std::uint32_t cursor = kNil;
    std::uint32_t batchFirst = kNil;
    std::uint32_t batchLast = kNil;
};

} // namespace velmar::ostin::core
