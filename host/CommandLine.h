// The sorvik-host command line: a command and its options, checked before anything
// is loaded so that a mistake gives one clear line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct ProgramSelection {
    uint64_t bank = 0;
    uint64_t program = 0;
};

// What the editor command draws: the editor, the program browser opened over it, one of
// the editor's pages, its long-keyboard layout or one of its lists.
enum class EditorPage { Editor, Browser, Mod, Arp, Effect, Marker, Import, Files, Second, Info, Third, Fourth, Fifth,
                        Sixth, Seventh, Eighth, Keyboard, Patterns, Amps, Sounds };

struct CommandLine {
    enum class Command { Help, List, Render, Editor, Demo, Programs };

    static constexpr int kMinimumRate = 8000;
    static constexpr int kMaximumRate = 384000;
    static constexpr uint32_t kMaximumBlock = 8192;
    static constexpr uint32_t kMinimumEditorSide = 16;
    static constexpr uint32_t kMaximumEditorSide = 4096;
    static constexpr double kDefaultMaximumSeconds = 3600.0;
    static constexpr double kLargestMaximumSeconds = 604800.0; // a week

    Command command = Command::Help;
    std::string extensionName;
    std::string midiPath;
    std::string outPath;
    int sampleRate = 48000;
    uint32_t blockSize = 512;
    std::optional<ProgramSelection> program;
    std::string statePath;
    std::string saveStatePath;
    // Renders longer than this are refused before they start.
    double maximumSeconds = kDefaultMaximumSeconds;
    // Seconds rendered after the last event; none: until the output falls silent.
    std::optional<double> tailSeconds;
    std::string extensionsDirectory; // empty: <executable folder>/../extensions
    // The host view the editor is drawn in, in points (editor only); by default the
    // editor container's own size, so the editor shows at one pixel per point.
    uint32_t editorWidth = 802;
    uint32_t editorHeight = 468;
    EditorPage editorPage = EditorPage::Editor;
    // A --page name of no page the host knows (editor only): the editor command answers
    // with the pages the extension offers.
    std::string unknownPage;
    // The file or folder the extension's document pickers answer with when the
    // browser exports or imports (editor only); empty: they cancel.
    std::string documentPath;

    // `arguments` excludes the program name. Options take their value as the next
    // argument or after '='.
    static std::optional<CommandLine> parse(const std::vector<std::string>& arguments, std::string& error);
    static std::string usage();
};

} // namespace host
