// A line of floats (an effect's delay or work memory) in an anonymous mapping of its own:
// its zero pages stay out of memory until something writes them (a heap block may come back
// already used and need clearing), and it is cleared again only when something was written
// since the last clear. An effect that never runs keeps none of its line resident.
#pragma once

#include <algorithm>
#include <cstddef>
#include <new>

#include <sys/mman.h>

namespace velmar::ostin::core {

class ZeroedLine {
public:
    explicit ZeroedLine(size_t words) : words_(words) {
        void* p = mmap(nullptr, bytes_(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        data_ = static_cast<float*>(p);
    }
    ~ZeroedLine() { munmap(data_, bytes_()); }
    ZeroedLine(const ZeroedLine&) = delete;
    ZeroedLine& operator=(const ZeroedLine&) = delete;

    float* data() noexcept { return data_; }
    const float* data() const noexcept { return data_; }
    size_t size() const noexcept { return words_; }
    // Said by the render code when it writes the line.
    void markWritten() noexcept { written_ = true; }
    void clear() noexcept {
        if (written_)
            std::fill_n(data_, words_, 0.0f);
        written_ = false;
    }

private:
    size_t bytes_() const noexcept { return std::max<size_t>(words_, 1) * sizeof(float); }

    size_t words_;
    float* data_ = nullptr;
    bool written_ = false;
};

} // namespace velmar::ostin::core
