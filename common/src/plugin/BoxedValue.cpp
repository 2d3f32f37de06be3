/*
 * Prints the failed check to stderr, then aborts; no NDEBUG test guards it, so release builds stop
 * too.
 */
#include "plugin/BoxedValue.h"

#include <cstdio>
#include <cstdlib>

namespace velmar::ostin::core {

void boxedInvariantFailed(const char* function, const char* text) noexcept {
    std::fprintf(stderr, "Assertion failed: (%s), function %s, file BoxedValue.h.\n", text, function);
    std::abort();
}

} // namespace velmar::ostin::core
