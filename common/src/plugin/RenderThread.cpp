/*
 * Keeps a per-thread flag that scopes raise and then restore to its saved value, so they can nest.
 */
#include "plugin/RenderThread.h"

namespace velmar::pelk {

namespace {

thread_local bool rendering = false;

} // namespace

bool RenderThread::current() noexcept {
    return rendering;
}

RenderThread::Scope::Scope() noexcept : previous_(rendering) {
    rendering = true;
}

RenderThread::Scope::~Scope() {
    rendering = previous_;
}

} // namespace velmar::pelk
