/*
 * Keeps the paths of unfinished files in a fixed table that a signal handler can walk with atomic
 * loads and unlink alone. A slot goes from free through busy to tracked and back; its path is
 * written only while it is busy, a state the handler skips. create() enters a random name in the
 * table before opening it.
 */
#include "host/TemporaryFiles.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

#include <cerrno>
#include <random>

#include <fcntl.h>
#include <unistd.h>

namespace host::TemporaryFiles {
namespace {

constexpr size_t kSlots = 16;
constexpr size_t kMaximumPath = 4096;

enum SlotState : int { kFree, kBusy, kTracked };

struct Slot {
    std::atomic<int> state = kFree;
    char path[kMaximumPath] = {};
};

std::array<Slot, kSlots> slots;

void unlinkTracked(int signal) {
    for (Slot& slot : slots)
        if (slot.state.load(std::memory_order_acquire) == kTracked)
            ::unlink(slot.path);
    // The handler was reset on entry, so this ends the process with the signal's own status.
    std::raise(signal);
}

} // namespace

bool add(const std::string& path) {
    // The longest path accepted has 4095 bytes, leaving one for the terminating zero.
    if (path.empty() || path.size() >= kMaximumPath)
        return false;
    for (Slot& slot : slots) {
        int expected = kFree;
        if (!slot.state.compare_exchange_strong(expected, kBusy, std::memory_order_acquire))
            continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        // The release store pairs with the handler's acquire load: whoever sees the slot as
        // tracked also sees the whole path.
        slot.state.store(kTracked, std::memory_order_release);
        return true;
    }
    return false;
}

void remove(const std::string& path) {
    for (Slot& slot : slots) {
        int expected = kTracked;
        if (path != slot.path || !slot.state.compare_exchange_strong(expected, kBusy))
            continue;
        slot.path[0] = '\0';
        slot.state.store(kFree, std::memory_order_release);
        return;
    }
}

int create(std::string& pathTemplate) {
    constexpr size_t kSuffix = 6;
    if (pathTemplate.size() < kSuffix || pathTemplate.compare(pathTemplate.size() - kSuffix, kSuffix, "XXXXXX") != 0) {
        errno = EINVAL;
        return -1;
    }
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (size_t i = pathTemplate.size() - kSuffix; i < pathTemplate.size(); ++i)
            pathTemplate[i] = kLetters[random() % (sizeof kLetters - 1)];
        // Tracked first: a signal between here and the open unlinks a name that does not exist yet.
        const bool tracked = add(pathTemplate);
        const int fd = ::open(pathTemplate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            return fd;
        // Saved at once, since later calls may change errno.
        const int error = errno;
        // After EEXIST the name belongs to another file, so it must leave the table before the
        // next attempt.
        if (tracked)
            remove(pathTemplate);
        if (error != EEXIST) {
            errno = error;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

void removeOnSignal() {
    struct sigaction action {};
    action.sa_handler = unlinkTracked;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND restores the default action and SA_NODEFER leaves the signal unblocked, so the
    // raise() inside the handler takes effect immediately instead of waiting for it to return.
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

} // namespace host::TemporaryFiles
