// Time sources for the run loop: the real monotonic clock or a virtual one tests drive.
#pragma once

#include <mutex>

namespace fnd {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0; // seconds
    virtual bool isVirtual() const { return false; }
};

// Seconds on the monotonic clock since the first use in this process.
class SystemClock : public Clock {
public:
    double now() const override;
};

class VirtualClock : public Clock {
public:
    explicit VirtualClock(double start = 0.0) : now_(start) {}
    double now() const override;
    bool isVirtual() const override { return true; }
    void advance(double seconds);
    void set(double seconds);

private:
    mutable std::mutex mutex_;
    double now_ = 0.0;
};

} // namespace fnd
