/*
 * Passes clock readings and thread names straight through to the foundation library.
 */
#include "plugin/HostServices.h"

#include "foundation/HostClock.h"
#include "foundation/ThreadName.h"

namespace velmar::ostin {

uint64_t host_now() {
    return fnd::hostTime();
}

bool set_thread_name(std::string name) {
    return fnd::setThreadName(name);
}

} // namespace velmar::ostin
