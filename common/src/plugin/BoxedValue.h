// A type-erased box for one copyable value: message payloads, settings and curve
// parameters travel in it. Small trivially-movable values (ints, floats, pairs of
// ints) are kept inside the box so that boxing them never allocates, which lets the
// render thread publish messages; larger values live in one heap holder.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

namespace velmar::ostin::core {

// Reports a violated box invariant and aborts; reading a box as a kind it does not
// hold would otherwise read foreign memory.
[[noreturn]] void boxedInvariantFailed(const char* function, const char* text) noexcept;

class boxed {
    static constexpr std::size_t kInlineSize = 16;
    static constexpr std::size_t kInlineAlign = alignof(void*);

public:
    class holder_base {
    public:
        virtual ~holder_base() = default;
        virtual std::unique_ptr<holder_base> clone() const = 0;
        // Copy or move this holder into a box's inline storage (inline kinds only).
        virtual holder_base* copyInto(void* storage) const = 0;
        virtual holder_base* moveInto(void* storage) noexcept = 0;
    };

    template <class T> class holder final : public holder_base {
    public:
        template <class U> explicit holder(U&& v) : value(std::forward<U>(v)) {}

        std::unique_ptr<holder_base> clone() const override { return std::make_unique<holder>(value); }
        holder_base* copyInto(void* storage) const override;
        holder_base* moveInto(void* storage) noexcept override;

        T value;
    };

    // Kinds kept inside the box: small, and copied or moved without throwing.
    template <class T> static constexpr bool storedInline() {
        if (sizeof(holder<T>) > kInlineSize || alignof(holder<T>) > kInlineAlign)
            return false;
        return std::is_nothrow_move_constructible_v<T> && std::is_nothrow_copy_constructible_v<T>;
    }

    boxed() noexcept = default;

    // String literals and C strings are boxed as std::string so that get<std::string>
    // finds them.
    boxed(const char* text) : boxed(std::string(text ? text : "")) {}

    template <class T, class V = std::decay_t<T>,
              class = std::enable_if_t<!std::is_same_v<V, boxed> && !std::is_same_v<V, const char*> &&
                                       !std::is_same_v<V, char*>>>
    boxed(T&& value) {
        if constexpr (storedInline<V>()) {
            held_ = ::new (storage_) holder<V>(std::forward<T>(value));
            inline_ = true;
        } else {
            held_ = new holder<V>(std::forward<T>(value));
        }
    }

    boxed(const boxed& other) { copyFrom_(other); }
    boxed(boxed&& other) noexcept { moveFrom_(other); }

    boxed& operator=(const boxed& other) {
        if (this != &other) {
            boxed copy(other);
            reset();
            moveFrom_(copy);
        }
        return *this;
    }

    boxed& operator=(boxed&& other) noexcept {
        if (this != &other) {
            reset();
            moveFrom_(other);
        }
        return *this;
    }

    ~boxed() { reset(); }

    void reset() noexcept {
        if (held_ == nullptr)
            return;
        if (inline_)
            held_->~holder_base();
        else
            delete held_;
        held_ = nullptr;
        inline_ = false;
    }

    bool empty() const noexcept { return held_ == nullptr; }

    template <class T> bool is() const noexcept { return dynamic_cast<const holder<T>*>(held_) != nullptr; }

    // A copy of the value; the box must hold exactly kind T (no conversions).
    template <class T> T get() const {
        auto* typed = dynamic_cast<const holder<T>*>(held_);
        if (typed == nullptr)
            boxedInvariantFailed("get", "typed_holder");
        return typed->value;
    }

private:
    void copyFrom_(const boxed& other) {
        if (other.held_ == nullptr)
            return;
        if (other.inline_) {
            held_ = other.held_->copyInto(storage_);
            inline_ = true;
        } else {
            held_ = other.held_->clone().release();
        }
    }

    void moveFrom_(boxed& other) noexcept {
        if (other.held_ == nullptr)
            return;
        if (other.inline_) {
            held_ = other.held_->moveInto(storage_);
            inline_ = true;
            other.reset();
        } else {
            held_ = other.held_;
            other.held_ = nullptr;
        }
    }

    alignas(kInlineAlign) unsigned char storage_[kInlineSize]{};
    holder_base* held_ = nullptr; // into storage_ when inline_, else owned on the heap
    bool inline_ = false;
};

template <class T> boxed::holder_base* boxed::holder<T>::copyInto(void* storage) const {
    if constexpr (storedInline<T>())
        return ::new (storage) holder(value);
    else
        boxedInvariantFailed("copyInto", "inline_holder");
}

template <class T> boxed::holder_base* boxed::holder<T>::moveInto(void* storage) noexcept {
    if constexpr (storedInline<T>())
        return ::new (storage) holder(std::move(value));
    else
        boxedInvariantFailed("moveInto", "inline_holder");
}

} // namespace velmar::ostin::core
