// The one symbol an extension's shared library exports. A host looks it up by name
// and reaches everything else through the table it returns.
//
// The host passes the bundle folder in: the extension makes it its main bundle before it
// builds anything (its own copy of the platform layer's in the release build; in the
// sanitizer build, where it links the shared code, the process's, and a process holds one
// extension).
#pragma once

#include <cstdint>

namespace au {
class AudioUnit;
class ViewController;
} // namespace au

#define SORVIK_EXTENSION_ENTRY_NAME "SorvikExtensionEntry"
#define SORVIK_EXTENSION_EXPORT extern "C" __attribute__((visibility("default")))

extern "C" {

// Version 2 adds drawEditor, version 3 drawPage and setDocumentPath, version 4 listPrograms, version 5
// checkPage, version 6 hearsVelocity, version 7 programHears, version 8 soundingVoices. A host
// reads only the fields of the version a table declares, so older tables keep working.
constexpr uint32_t kSorvikExtensionInterfaceVersion = 8;
constexpr uint32_t kSorvikExtensionInterfaceMinimumVersion = 1;

// The pages drawPage shows.
constexpr uint32_t kSorvikExtensionPageEditor = 0;
constexpr uint32_t kSorvikExtensionPageBrowser = 1; // the program browser, opened over the editor
constexpr uint32_t kSorvikExtensionPageMod = 2;     // the editor with its modulation tab chosen, where it has one
constexpr uint32_t kSorvikExtensionPageArp = 3;     // the editor's arpeggiator page, where it has one
constexpr uint32_t kSorvikExtensionPageEffect = 4;  // the editor's effect page, where it has one
constexpr uint32_t kSorvikExtensionPageMarker = 5;  // the sample page with its region markers, where it has one
constexpr uint32_t kSorvikExtensionPageImport = 6;  // the sample import screen on its factory list, where it has one
constexpr uint32_t kSorvikExtensionPageFiles = 7;   // the sample import screen on the file browser, where it has one
constexpr uint32_t kSorvikExtensionPageSecond = 8;  // the editor's second page of part controls, where it has one
constexpr uint32_t kSorvikExtensionPageInfo = 9;    // the editor's information page, where it has one
// The editor's third to eighth pages of controls, where it has that many ("page3" ... "page8").
constexpr uint32_t kSorvikExtensionPageThird = 10;
constexpr uint32_t kSorvikExtensionPageEighth = 15;
constexpr uint32_t kSorvikExtensionPageKeyboard = 16; // the editor's long-keyboard layout, where it has one
constexpr uint32_t kSorvikExtensionPagePatterns = 17; // the editor's rhythm-pattern list, where it has one
constexpr uint32_t kSorvikExtensionPageAmps = 18;     // the editor's amp-type list, where it has one
constexpr uint32_t kSorvikExtensionPageSounds = 19;   // the editor's sound selector, where it has one

struct SorvikExtensionInterface {
    uint32_t version = kSorvikExtensionInterfaceVersion;

    // The extension's principal view controller, or null. `bundlePath` is the
    // extension folder (holding Resources/). The host owns the result and deletes it.
    au::ViewController* (*createViewController)(const char* bundlePath) = nullptr;

    // Asks the audio unit made by this extension to change to program `program` of
    // bank `bank` at its next render call; false when there is no such program.
    // May be null when the extension has no programs.
    bool (*selectProgram)(au::AudioUnit* audioUnit, uint64_t bank, uint64_t program) = nullptr;

    // Version 2. Shows the editor of `viewController` (made by createViewController,
    // after its audio unit) in a host view of `width` x `height` points, runs the
    // extension's pending main-thread work, and draws the view at one pixel per point
    // into `pixels`: width * height premultiplied 0xAARRGGBB values, row by row from
    // the top. The extension draws with its own copy of the platform layer, which is
    // why the host never touches its views. False when there is no editor to draw.
    bool (*drawEditor)(au::ViewController* viewController, uint32_t width, uint32_t height,
                       uint32_t* pixels) = nullptr;

    // Version 3. As drawEditor, for one of the pages above: the editor alone, or the
    // program browser opened over it as the user opening it would (each call opens a
    // fresh one, which stays open until the next call). Pixels are drawn for the whole
    // host view, so the browser shows where it opened. False for an unknown page.
    bool (*drawPage)(au::ViewController* viewController, uint32_t page, uint32_t width, uint32_t height,
                     uint32_t* pixels) = nullptr;

    // Version 3. The path the extension's document pickers answer with, for exports (a
    // file to write or a folder to write into) and imports (the file to read); null or
    // empty makes them cancel. The path is copied.
    void (*setDocumentPath)(const char* path) = nullptr;
    // Version 4. Calls `visit` once for every program the audio unit offers, factory
    // and user, bank by bank in order, with its bank, its index in the bank and its
    // name (valid during the call). Returns the number of programs visited.
    uint64_t (*listPrograms)(au::AudioUnit* audioUnit,
                             void (*visit)(void* context, uint64_t bank, uint64_t program, const char* name),
                             void* context) = nullptr;
    // Version 5. Shows a page as drawPage does and runs the editor layout check on it (no
    // overlapping controls, each inside its panel and the window, every caption fitting),
    // calling `visit` once per fault found. False for an unknown page.
    bool (*checkPage)(au::ViewController* viewController, uint32_t page, uint32_t width, uint32_t height,
                      void (*visit)(void* context, const char* fault), void* context) = nullptr;
    // Version 6. False when the instrument's engine plays every note alike whatever its
    // velocity (it has no velocity path); null counts as true.
    bool (*hearsVelocity)() = nullptr;
    // Version 7. False when program `program` of `bank` gives controller `controller` (1 the
    // mod wheel, 74 brightness) nothing to reach: what the control-change map sends it to plays
    // no part in that program's sound. Only audio units made by this extension are passed; null
    // counts as true.
    bool (*programHears)(au::AudioUnit* audioUnit, uint64_t bank, uint64_t program,
                         uint32_t controller) = nullptr;
    // Version 8. The voices the audio unit's engine sounds now, as the engine counts them (a
    // held note may sound several, one for each oscillator of its patch); -1 when the engine
    // does not say. Called between render calls, on the thread that makes them. Null counts
    // as -1.
    int32_t (*soundingVoices)(au::AudioUnit* audioUnit) = nullptr;
};

using SorvikExtensionEntryFunction = const SorvikExtensionInterface* (*)();

} // extern "C"

// An extension defines it as:
//   SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry();
