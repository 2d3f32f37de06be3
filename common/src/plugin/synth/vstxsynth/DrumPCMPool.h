// The PCM pool of one drum data folder ("drumdata.bin": big-endian 16-bit words, no header),
// read whole into memory once and shared read-only by every instrument of that folder, so a
// wave change copies from memory and no file is read on the render thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmar::sorvik::plugin::cadrix {

class DrumPCMPool {
public:
    // A pool larger than this is refused (word offsets are 32-bit signed anyway).
    static constexpr uint64_t kMaximumBytes = uint64_t(1) << 31;

    // The pool of the file at `path`, read on the first call and shared while anyone holds
    // it; null when the file cannot be read (missing, not a regular file, too large).
    static std::shared_ptr<const DrumPCMPool> shared(const std::string& path);

    // Reads the file now, outside the cache; null as above.
    static std::shared_ptr<const DrumPCMPool> read(const std::string& path);

    // The words in host order; a trailing odd byte is dropped.
    const std::vector<int16_t>& words() const { return words_; }
    uint64_t size() const { return words_.size(); }

private:
    std::vector<int16_t> words_;
};

} // namespace velmar::sorvik::plugin::cadrix
