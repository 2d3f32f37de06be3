/*
 * Joins a folder's shared pool with its sample tables and copies channels out of that pool into
 * interleaved frames. Both reads run through one loop, which pads with zeros whatever a channel or
 * the pool cannot supply.
 */
#include "plugin/synth/vstxsynth/DrumPCMROM.h"

#include <algorithm>

#include "plugin/SorvikPath.h"
#include "plugin/synth/vstxsynth/DrumPCMPool.h"

namespace velmar::sorvik::plugin::cadrix {

namespace {

std::string poolPath(const std::string& folder) {
    using SorvikPath::Utility::Join;
    return Join(Join(SorvikPath::GetDirectoryForKey("kSorvikDirectory_Resource"), folder), DrumPCMROM::kPoolFileName);
}

// An unreadable pool gives no size rather than 0, which keeps it distinct from an empty file.
std::optional<uint64_t> poolSize(const std::shared_ptr<const DrumPCMPool>& pool) {
    if (!pool)
        return std::nullopt;
    return pool->size();
}

} // namespace

// Each initializer uses the member before it, so path_, pool_ and drumsamples_ must stay declared
// in this order.
DrumPCMROM::DrumPCMROM(const std::string& folder)
    : path_(poolPath(folder)), pool_(DrumPCMPool::shared(path_)), drumsamples_(folder, poolSize(pool_)) {}

DrumPCMROM::~DrumPCMROM() = default;

uint64_t DrumPCMROM::poolWords() const { return pool_ ? pool_->size() : 0; }

unsigned long DrumPCMROM::readWithInterleaving(short* out, const unsigned long* offsets, unsigned long channels,
                                               unsigned long frames, unsigned long capacity) {
    return readWithInterleaving(out, offsets, nullptr, channels, frames, capacity);
}

unsigned long DrumPCMROM::readWithInterleaving(short* out, const unsigned long* offsets, const unsigned long* lengths,
                                               unsigned long channels, unsigned long frames,
                                               unsigned long capacity) {
    if (!pool_)
        return 0;
    const unsigned long n = std::min(frames, capacity);
    const std::vector<int16_t>& words = pool_->words();
    for (unsigned long i = 0; i < channels; ++i) {
        // The words this channel really has: up to its own length and the end of the pool.
        unsigned long available = 0;
        // Tested before the subtraction, which would wrap for an offset past the end. With 1,000
        // words, offset 996 and n = 8, four words are copied and four zeros follow.
        if (offsets[i] < words.size())
            available = std::min<uint64_t>(n, words.size() - offsets[i]);
        if (lengths)
            available = std::min(available, lengths[i]);
        // A channel with nothing to read stays at the pool's start, so no pointer beyond the pool
        // is formed.
        const int16_t* from = words.data() + (available ? offsets[i] : 0);
        short* to = out + i;
        for (unsigned long k = 0; k < available; ++k, to += channels)
            *to = from[k];
        for (unsigned long k = available; k < n; ++k, to += channels)
            *to = 0;
    }
    std::fill(out + channels * n, out + channels * capacity, short(0));
    return n;
}

} // namespace velmar::sorvik::plugin::cadrix
