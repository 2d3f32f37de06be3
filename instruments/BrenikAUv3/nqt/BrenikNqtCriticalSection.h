// The engine's lock: one recursive mutex, so the thread holding it may lock it again.
#pragma once

#include <mutex>

class BrenikNqtCriticalSection {
public:
    BrenikNqtCriticalSection() = default;
    virtual ~BrenikNqtCriticalSection() = default;
    BrenikNqtCriticalSection(const BrenikNqtCriticalSection&) = delete;
    BrenikNqtCriticalSection& operator=(const BrenikNqtCriticalSection&) = delete;

    void Lock() { mutex_.lock(); }
    void Unlock() { mutex_.unlock(); }

private:
    std::recursive_mutex mutex_;
};
