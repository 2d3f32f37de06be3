// The delay memory of a board effect: zeroed by calloc, whose fresh pages stay untouched
// until the effect writes them, and cleared again only when a block ran since the last clear.
// An effect that does not run keeps none of its line resident.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

namespace velmar::tallock {

class ZeroedLine {
public:
    explicit ZeroedLine(size_t words)
        : words_(words), data_(static_cast<float*>(std::calloc(words, sizeof(float)))) {
        if (!data_)
            throw std::bad_alloc();
    }

    float* data() noexcept { return data_.get(); }
    size_t size() const noexcept { return words_; }
    // Said by the render code before a block writes the line.
    void markWritten() noexcept { written_ = true; }
    void clear() noexcept {
        if (written_)
            std::fill_n(data_.get(), words_, 0.0f);
        written_ = false;
    }

private:
    struct Free {
        void operator()(float* p) const noexcept { std::free(p); }
    };
    size_t words_;
    std::unique_ptr<float[], Free> data_;
    bool written_ = false;
};

} // namespace velmar::tallock
