#pragma once

// What the render thread reads of the program banks: an immutable copy of
// each bank, published by the main thread after every change. A copy the
// render thread may still be reading is freed only once it has let go of it
// (a single hazard pointer), so a bank is never freed or replaced under it.

#include "plugin/MacroCurrentProgram.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace velmar::pelk {

class MacroProgramDatabase;

class MacroRenderBanks {
public:
    struct Entry {
        float value = 0.0f;
        uint64_t idParameter = 0;
    };
    struct Program {
        std::array<char, MacroCurrentProgram::kTextSize> name{};
        std::array<char, MacroCurrentProgram::kTextSize> creator{};
        int32_t modifiedTime = 0;
        std::vector<Entry> entries;
    };
    struct Bank {
        std::vector<Program> programs;
    };

    explicit MacroRenderBanks(size_t numberOfBanks);
    ~MacroRenderBanks();
    MacroRenderBanks(const MacroRenderBanks&) = delete;
    MacroRenderBanks& operator=(const MacroRenderBanks&) = delete;

    // Main thread: copies the bank's programs for the render thread.
    void publish(size_t bank, const MacroProgramDatabase& database);

    // Main thread: the copy of the bank published last, the one the render thread reads;
    // null for a bank that does not exist.
    const Bank* published(size_t bank) const noexcept { return bank < count_ ? owned_[bank].get() : nullptr; }

    // Render thread: the bank until release(); null for a bank that does not exist.
    const Bank* acquire(size_t bank) noexcept;
    void release() noexcept;

private:
    void reclaim_();

    size_t count_ = 0;
    std::unique_ptr<std::atomic<const Bank*>[]> published_;
    std::vector<std::unique_ptr<const Bank>> owned_;   // main thread: the published copies
    std::vector<std::unique_ptr<const Bank>> retired_; // main thread: replaced, maybe still read
    std::atomic<const Bank*> hazard_{nullptr};
};

} // namespace velmar::pelk
