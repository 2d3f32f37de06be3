#pragma once

// Marks the calling thread as rendering while a scope lives, so that code which may be
// reached from the main thread and from the render thread alike (an effect type chosen
// by a program) can tell whether it is allowed to allocate.

namespace velmar::pelk {

class RenderThread {
public:
    // True inside a Scope on this thread.
    static bool current() noexcept;

    class Scope {
    public:
        Scope() noexcept;
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool previous_;
    };
};

} // namespace velmar::pelk
