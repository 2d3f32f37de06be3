#pragma once

// Intrusive doubly linked list over nodes that its user owns (the engines keep them in
// fixed arrays), so moving a voice or a key between lists never allocates. A node
// remembers its list: appending a linked node first takes it out of its old list, and
// unlinking a node that belongs to another list does nothing.

#include <cstdint>

namespace velmar::ostin::core {

template <class T>
class FastList {
public:
    struct Node {
        T data{};
        Node* previous = nullptr;
        Node* next = nullptr;
        FastList* list = nullptr;
    };

    FastList() = default;
    FastList(const FastList&) = delete;
    FastList& operator=(const FastList&) = delete;

    Node* head() const noexcept { return head_; }
    Node* tail() const noexcept { return tail_; }
    int64_t count() const noexcept { return count_; }
    bool empty() const noexcept { return count_ == 0; }

    void append(Node* node) noexcept {
        if (node == nullptr)
            return;
        if (node->list != nullptr)
            node->list->unlink(node);
        node->previous = tail_;
        node->next = nullptr;
        node->list = this;
        if (tail_ != nullptr)
            tail_->next = node;
        else
            head_ = node;
        tail_ = node;
        ++count_;
    }

    bool unlink(Node* node) noexcept {
        if (node == nullptr || node->list != this)
            return false;
        if (node->previous != nullptr)
            node->previous->next = node->next;
        else
            head_ = node->next;
        if (node->next != nullptr)
            node->next->previous = node->previous;
        else
            tail_ = node->previous;
        node->previous = node->next = nullptr;
        node->list = nullptr;
        --count_;
        return true;
    }

    Node* takeHead() noexcept {
        Node* node = head_;
        unlink(node);
        return node;
    }

    void clear() noexcept {
        while (head_ != nullptr)
            unlink(head_);
    }

private:
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    int64_t count_ = 0;
};

} // namespace velmar::ostin::core
