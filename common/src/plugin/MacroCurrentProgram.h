#pragma once

// The current program of a macro controller: its index, name, creator and
// modification time. The render thread sets it on a program change while the
// main thread reads it and sets it on restore, rename and removal. Each side
// writes its own sequence-locked record stamped from one shared counter, and
// readers take the newer record, so neither side waits for the other and no
// text is read half-written.

#include "plugin/MacroProgramIndex.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmar::pelk {

class MacroCurrentProgram {
public:
    static constexpr size_t kTextSize = 96; // at most 95 bytes of text

    struct Record {
        MacroProgramIndex index;
        int32_t modifiedTime = 0;
        std::array<char, kTextSize> name{};
        std::array<char, kTextSize> creator{};
        uint64_t stamp = 0;

        // Text up to its first NUL, cut to 95 bytes.
        static void setText(std::array<char, kTextSize>& field, std::string_view text) noexcept;
        static std::string text(const std::array<char, kTextSize>& field);
    };

    // Main thread.
    Record read() const;
    void write(Record record);

    // Render thread.
    void writeFromRender(const Record& record) noexcept;
    // False when the main thread is writing its record at this moment.
    bool tryReadIndex(MacroProgramIndex& index) const noexcept;

private:
    class Slot {
    public:
        void store(const Record& record) noexcept;
        bool tryLoad(Record& record) const noexcept;
        Record load() const noexcept;

    private:
        static constexpr size_t kWords = (sizeof(Record) + 7) / 8;
        std::atomic<uint32_t> sequence_{0};
        std::array<std::atomic<uint64_t>, kWords> words_{};
    };

    Slot main_;
    Slot render_;
    std::atomic<uint64_t> stamps_{0};
    Record renderLast_{}; // render thread only
};

} // namespace velmar::pelk
