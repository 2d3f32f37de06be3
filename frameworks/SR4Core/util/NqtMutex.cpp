/*
 * Guards a POSIX mutex with a created flag, so that locking, unlocking or destroying before Create
 * returns false instead of touching an uninitialised mutex.
 */
#include "util/NqtMutex.h"

CNqtMutex::~CNqtMutex() {
    Destroy();
}

bool CNqtMutex::Create() {
    if (m_bCreated)
        return true;
    pthread_mutexattr_t attributes;
    if (pthread_mutexattr_init(&attributes) != 0)
        return false;
    bool ok = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE) == 0 &&
              pthread_mutex_init(&m_mutex, &attributes) == 0;
    pthread_mutexattr_destroy(&attributes);
    m_bCreated = ok;
    return ok;
}

bool CNqtMutex::Destroy() {
    if (!m_bCreated)
        return false;
    // Cleared first, so Lock fails from here on even if the destroy call reports an error.
    m_bCreated = false;
    return pthread_mutex_destroy(&m_mutex) == 0;
}

bool CNqtMutex::Lock() {
    return m_bCreated && pthread_mutex_lock(&m_mutex) == 0;
}

bool CNqtMutex::Unlock() {
    return m_bCreated && pthread_mutex_unlock(&m_mutex) == 0;
}
