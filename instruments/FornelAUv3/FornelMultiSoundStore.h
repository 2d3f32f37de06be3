#pragma once

// The multisound sample buffers every Fornel tone generator of the process shares. Each
// tone generator's construction counts itself in and, under the store's lock, reads every
// multisound file not yet loaded (a missing one is tried again at the next construction);
// the last one out frees them. Binding a multisound on the render thread only counts its
// use and points at a loaded buffer, so it never reads a file or frees memory.

#include <atomic>
#include <cstdint>
#include <string>

#include "FornelMultiSound.h"

namespace velmar::sorvik::plugin::fornel {

class FornelMultiSoundStore {
public:
    struct Buffer {
        const int16_t* samples = nullptr; // null when not loaded
        int32_t count = 0;
    };

    // Counts a tone generator in and loads what is missing; the main or loader thread.
    static void AddInstance();
    // Counts it out; the last frees every buffer.
    static void RemoveInstance();

    // The loaded buffer of a multisound; an empty buffer for a number out of range.
    static Buffer Get(int number) noexcept;
    // Use counts, changed when a tone generator binds a multisound to a slot.
    static void Bind(int number) noexcept;
    static void Unbind(int number) noexcept;
    static int UseCount(int number) noexcept;
    // How many times a file has been read (tests see that a second binding reads none).
    static int LoadCount(int number) noexcept;

    // The folder read from: the factory sample folder's "Fornel/MultiSound", or the one
    // set here (empty: back to the factory folder).
    static void SetFolder(const std::string& folder);
    static std::string Folder();
    // Descrambles a file's bytes into samples; false for a short or empty file.
    static bool Decode(const uint8_t* bytes, size_t size, int16_t* out, int32_t& count) noexcept;
};

} // namespace velmar::sorvik::plugin::fornel
