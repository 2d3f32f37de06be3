// The one symbol an extension's shared library exports. A host looks it up by name
// and reaches everything else through the table it returns.
//
// The library carries its own copy of the platform layer, so the host passes the
// bundle folder in: the extension makes it its main bundle before it builds anything.
#pragma once

#include <cstdint>

namespace au {
class AudioUnit;
class ViewController;
} // namespace au

#define SORVIK_EXTENSION_ENTRY_NAME "SorvikExtensionEntry"
#define SORVIK_EXTENSION_EXPORT extern "C" __attribute__((visibility("default")))

extern "C" {

constexpr uint32_t kSorvikExtensionInterfaceVersion = 1;

struct SorvikExtensionInterface {
    uint32_t version = kSorvikExtensionInterfaceVersion;

    // The extension's principal view controller, or null. `bundlePath` is the
    // extension folder (holding Resources/). The host owns the result and deletes it.
    au::ViewController* (*createViewController)(const char* bundlePath) = nullptr;

    // Asks the audio unit made by this extension to change to program `program` of
    // bank `bank` at its next render call; false when there is no such program.
    // May be null when the extension has no programs.
    bool (*selectProgram)(au::AudioUnit* audioUnit, uint64_t bank, uint64_t program) = nullptr;
};

using SorvikExtensionEntryFunction = const SorvikExtensionInterface* (*)();

} // extern "C"

// An extension defines it as:
//   SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry();
