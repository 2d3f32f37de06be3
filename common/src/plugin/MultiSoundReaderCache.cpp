/*
 * Creates the shared cache on the first call, which C++ makes thread-safe.
 */
#include "plugin/MultiSoundReaderCache.h"

namespace velmar::sorvik::plugin::multisound {

MultiSoundReaderCache& MultiSoundReaderCache::shared() {
    static MultiSoundReaderCache cache;
    return cache;
}

} // namespace velmar::sorvik::plugin::multisound
