#pragma once

// One process-wide instance of a resource manager, shared by every plug-in object:
// the first `Acquire` creates it, the release of the last reference deletes it.

#include <cstdint>
#include <mutex>
#include <new>

template <typename T> class CQHSResourceManager {
public:
    // Takes one reference; false (nothing taken) when references exist but the
    // instance is missing, or the instance cannot be created.
    static bool Acquire() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (sm_iRefCount == 0 && !sm_pInstance) {
            sm_pInstance = new (std::nothrow) T();
            if (!sm_pInstance)
                return false;
        } else if (!sm_pInstance) {
            return false;
        }
        ++sm_iRefCount;
        return true;
    }
    static void Release() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (sm_iRefCount <= 0)
            return;
        if (sm_iRefCount-- == 1 && sm_pInstance) {
            delete sm_pInstance;
            sm_pInstance = nullptr;
        }
    }
    static T* GetInstance() {
        std::lock_guard<std::mutex> lock(mutex_);
        return sm_pInstance;
    }
    static int32_t GetRefCount() {
        std::lock_guard<std::mutex> lock(mutex_);
        return sm_iRefCount;
    }

    static inline T* sm_pInstance = nullptr;
    static inline int32_t sm_iRefCount = 0;
    static inline std::mutex mutex_;
};
