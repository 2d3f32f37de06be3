#pragma once

// A host-held bank of records that starts as a view of records every host of the process
// shares (never written), and takes a copy of its own on its first write. Writes come from
// the main thread; the render thread reads through whichever array is current, and at the
// hand-over both hold the same bytes, so a read that still uses the shared array is right.
// A copy, once made, lives as long as the bank.

#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

namespace velmar::q9app {

template <typename T> class Q9SharedBank {
public:
    // Reads `records` (count of them, which outlive the bank) until the first write; called
    // while the bank is set up, before anything renders.
    void Share(const T* records, size_t count) noexcept {
        m_pShared = records;
        m_uCount = records ? count : 0;
        m_pOwn.reset();
        m_pCurrent.store(records, std::memory_order_release);
    }
    bool IsReady() const noexcept { return m_pCurrent.load(std::memory_order_acquire) != nullptr; }
    bool IsOwn() const noexcept { return m_pOwn != nullptr; }
    size_t Count() const noexcept { return m_uCount; }
    // The current records (null before Share).
    const T* Read() const noexcept { return m_pCurrent.load(std::memory_order_acquire); }
    // The bank's own records, copied from the shared ones on the first call; null when the
    // copy could not be allocated (the bank then keeps reading the shared records).
    T* Write() noexcept {
        if (!m_pOwn && m_pShared) {
            std::unique_ptr<T[]> own(new (std::nothrow) T[m_uCount]);
            if (!own)
                return nullptr;
            std::memcpy(static_cast<void*>(own.get()), m_pShared, sizeof(T) * m_uCount);
            m_pOwn = std::move(own);
            m_pCurrent.store(m_pOwn.get(), std::memory_order_release);
        }
        return m_pOwn.get();
    }
    // Puts `count` records at record `first`. Records that already hold those bytes are not
    // written, so a bank that still shares its initial records keeps sharing them when it is
    // given the same; false when a copy was needed and could not be made.
    bool Put(size_t first, const void* records, size_t count) noexcept {
        const T* current = Read();
        if (!current || first + count > m_uCount)
            return false;
        if (std::memcmp(current + first, records, sizeof(T) * count) == 0)
            return true;
        T* own = Write();
        if (!own)
            return false;
        std::memcpy(static_cast<void*>(own + first), records, sizeof(T) * count);
        return true;
    }

private:
    const T* m_pShared = nullptr;
    size_t m_uCount = 0;
    std::unique_ptr<T[]> m_pOwn;
    std::atomic<const T*> m_pCurrent{nullptr};
};

} // namespace velmar::q9app
