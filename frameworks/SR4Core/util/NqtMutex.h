// A recursive POSIX mutex: the instrument's host entry points may re-enter each other
// on one thread (automation calling back into setParameter).
#pragma once

#include <pthread.h>

class CNqtMutex {
public:
    CNqtMutex() = default;
    CNqtMutex(const CNqtMutex&) = delete;
    CNqtMutex& operator=(const CNqtMutex&) = delete;
    virtual ~CNqtMutex();

    // Initialises the mutex as recursive; false when the system refuses.
    bool Create();
    bool Destroy();
    bool Lock();
    bool Unlock();
    bool IsCreated() const { return m_bCreated; }

private:
    pthread_mutex_t m_mutex{};
    bool m_bCreated = false;
};

// Holds a CNqtMutex for a scope; a mutex that was never created is not touched.
class CNqtLock {
public:
    explicit CNqtLock(CNqtMutex* mutex)
        : m_pMutex(mutex && mutex->IsCreated() && mutex->Lock() ? mutex : nullptr) {}
    ~CNqtLock() {
        if (m_pMutex)
            m_pMutex->Unlock();
    }
    CNqtLock(const CNqtLock&) = delete;
    CNqtLock& operator=(const CNqtLock&) = delete;

private:
    CNqtMutex* m_pMutex;
};
