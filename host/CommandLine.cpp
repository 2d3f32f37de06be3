/*
 * Turns the argument list into a checked CommandLine in two passes. The first splits the arguments
 * into positional words and a map from option name to raw text, looking only at syntax and at
 * whether the option is known. The second reads the command from the positional words, refuses
 * options that do not belong to it, and only then converts the texts to numbers, pages and paths.
 * The first problem found ends the parse with an error text and no result; no file is opened here.
 */
#include "host/CommandLine.h"

#include <charconv>
#include <map>

namespace host {
namespace {

// The whole text has to be the number: from_chars skips no leading space, takes no plus sign and
// stops at the first character it cannot use, so "48000Hz" ends at the H and is refused. By then
// out already holds 48000, so callers must drop the target on false.
template <typename T> bool parseNumber(const std::string& text, T& out) {
    if (text.empty())
        return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// An extension name becomes part of a path, so only plain names are allowed.
bool isPlainName(const std::string& name) {
    if (name.empty() || name.size() > 64)
        return false;
    // Neither a dot nor a slash gets through, so a name such as "../x" cannot lead out of the
    // directory it is joined to.
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-'))
            return false;
    return true;
}

} // namespace

// Option syntax is checked for the whole list before the command is looked at, so "bogus --foo"
// complains about --foo. error is written only on the paths that return nullopt.
std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& arguments, std::string& error) {
    CommandLine line;
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    // Each option with the commands it applies to.
    struct Option {
        const char* name;
        bool render;
        bool editor;
    };
    // A new option needs a row here, or the loop below calls it unknown. --extensions has no row
    // because it fits every command, and a row would make the later check refuse it outside render
    // and editor.
    static const Option kOptions[] = {
        {"--midi", true, false},       {"--out", true, true},          {"--rate", true, false},
        {"--block", true, false},      {"--program", true, false},     {"--state", true, false},
        {"--save-state", true, false}, {"--max-seconds", true, false}, {"--tail", true, false},
        {"--size", false, true},       {"--page", false, true},        {"--document-path", false, true}};

    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Help wins over anything after it, but an earlier error has already returned, and right
        // after an option that waits for a value the word is taken as that value, as in "--out
        // --help".
        if (argument == "--help" || argument == "-h") {
            line.command = Command::Help;
            return line;
        }
        // rfind with position 0 is a prefix test. A bare "--" is reported as unknown, like a
        // single dash followed by text, while "-" alone counts as a positional word.
        if (argument.rfind("--", 0) != 0 || argument == "--") {
            if (argument.size() > 1 && argument[0] == '-') {
                error = "unknown option '" + argument + "'";
                return std::nullopt;
            }
            positional.push_back(argument);
            continue;
        }
        std::string name = argument, value;
        bool hasValue = false;
        // Split at the first equals sign, so the value may hold more of them: "--out=a=b.wav"
        // gives "a=b.wav".
        if (const auto equals = argument.find('='); equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
            hasValue = true;
        }
        bool known = name == "--extensions";
        for (const Option& option : kOptions)
            known = known || name == option.name;
        if (!known) {
            error = "unknown option '" + name + "'";
            return std::nullopt;
        }
        if (!hasValue) {
            if (i + 1 >= arguments.size()) {
                error = "option " + name + " needs a value";
                return std::nullopt;
            }
            // The next argument is taken whatever it looks like, so "--tail -1" gets as far as the
            // range check with -1. Advancing i keeps the value from being read again as an
            // argument.
            value = arguments[++i];
        }
        // Catches both "--out=" and an empty next argument, so a stored value is never empty.
        if (value.empty()) {
            error = "option " + name + " needs a value";
            return std::nullopt;
        }
        // A repeated option overwrites the earlier value: the last one wins.
        options[name] = value;
    }

    if (positional.empty()) {
        error = "no command given (try 'sorvik-host --help')";
        return std::nullopt;
    }
    const std::string& command = positional[0];
    size_t expectedPositional = 1;
    if (command == "list") {
        line.command = Command::List;
    } else if (command == "demo") {
        line.command = Command::Demo;
    } else if (command == "render" || command == "editor" || command == "programs") {
        line.command = command == "render"   ? Command::Render
                       : command == "editor" ? Command::Editor
                                             : Command::Programs;
        expectedPositional = 2;
        if (positional.size() < 2) {
            error = command + " needs an extension name";
            return std::nullopt;
        }
        line.extensionName = positional[1];
        if (!isPlainName(line.extensionName)) {
            error = "invalid extension name '" + line.extensionName + "'";
            return std::nullopt;
        }
    } else if (command == "help") {
        // Returns before the checks for surplus words and misplaced options, so "help render" is
        // accepted.
        line.command = Command::Help;
        return line;
    } else {
        error = "unknown command '" + command + "'";
        return std::nullopt;
    }
    if (positional.size() > expectedPositional) {
        error = "unexpected argument '" + positional[expectedPositional] + "'";
        return std::nullopt;
    }

    if (auto it = options.find("--extensions"); it != options.end())
        line.extensionsDirectory = it->second;
    // Refuses misplaced options instead of ignoring them: "list --rate 44100" fails here. With
    // several, the one named is the first in table order, not in command line order.
    for (const Option& option : kOptions) {
        const bool applies = (line.command == Command::Render && option.render) ||
                             (line.command == Command::Editor && option.editor);
        if (options.count(option.name) && !applies) {
            error = std::string("option ") + option.name + " applies to " +
                    (option.render && option.editor ? "'render' and 'editor'"
                     : option.render                ? "'render'"
                                                    : "'editor'") +
                    " only";
            return std::nullopt;
        }
    }
    if (line.command == Command::Editor) {
        if (!options.count("--out")) {
            error = "editor needs --out FILE";
            return std::nullopt;
        }
        line.outPath = options["--out"];
        if (auto it = options.find("--size"); it != options.end()) {
            const std::string& text = it->second;
            const auto x = text.find('x');
            // The separator is tested before the text is cut, and both sides are parsed before
            // their limits are compared. "1024x768" gives 1024 and 768; "10x20x30" fails because
            // its second half, "20x30", has text left over.
            if (x == std::string::npos || !parseNumber(text.substr(0, x), line.editorWidth) ||
                !parseNumber(text.substr(x + 1), line.editorHeight) || line.editorWidth < kMinimumEditorSide ||
                line.editorHeight < kMinimumEditorSide || line.editorWidth > kMaximumEditorSide ||
                line.editorHeight > kMaximumEditorSide) {
                error = "invalid --size '" + text + "' (WxH in points, each from " +
                        std::to_string(kMinimumEditorSide) + " to " + std::to_string(kMaximumEditorSide) +
                        ", for example 1024x768)";
                return std::nullopt;
            }
        }
        if (auto it = options.find("--page"); it != options.end()) {
            if (it->second == "editor") {
                line.editorPage = EditorPage::Editor;
            } else if (it->second == "browser") {
                line.editorPage = EditorPage::Browser;
            } else if (it->second == "mod") {
                line.editorPage = EditorPage::Mod;
            } else if (it->second == "arp") {
                line.editorPage = EditorPage::Arp;
            } else if (it->second == "effect") {
                line.editorPage = EditorPage::Effect;
            } else if (it->second == "marker") {
                line.editorPage = EditorPage::Marker;
            } else if (it->second == "import") {
                line.editorPage = EditorPage::Import;
            } else if (it->second == "files") {
                line.editorPage = EditorPage::Files;
            } else if (it->second == "page2") {
                line.editorPage = EditorPage::Second;
            } else if (it->second == "info") {
                line.editorPage = EditorPage::Info;
            } else if (it->second == "keyboard") {
                line.editorPage = EditorPage::Keyboard;
            } else if (it->second == "patterns") {
                line.editorPage = EditorPage::Patterns;
            } else if (it->second == "amps") {
                line.editorPage = EditorPage::Amps;
            } else if (it->second == "sounds") {
                line.editorPage = EditorPage::Sounds;
            } else if (it->second.size() == 5 && it->second.rfind("page", 0) == 0 && it->second[4] >= '3' &&
                       it->second[4] <= '8') {
                // Counts on from Third: "page5" adds '5' - '3' = 2. The enumerators for page3 to
                // page8 must therefore stay consecutive and in order; "page9" falls to the branch
                // below.
                line.editorPage = EditorPage(int(EditorPage::Third) + (it->second[4] - '3'));
            } else {
                // Which pages there are depends on the extension: the editor command names them.
                line.unknownPage = it->second;
            }
        }
        if (auto it = options.find("--document-path"); it != options.end())
            line.documentPath = it->second;
        // An unknown page name still counts as success, so the caller has to look at unknownPage
        // before relying on editorPage.
        return line;
    }
    if (line.command != Command::Render)
        return line;

    if (!options.count("--midi")) {
        error = "render needs --midi FILE";
        return std::nullopt;
    }
    if (!options.count("--out")) {
        error = "render needs --out FILE";
        return std::nullopt;
    }
    line.midiPath = options["--midi"];
    line.outPath = options["--out"];
    if (auto it = options.find("--rate"); it != options.end()) {
        if (!parseNumber(it->second, line.sampleRate) || line.sampleRate < kMinimumRate ||
            line.sampleRate > kMaximumRate) {
            error = "invalid --rate '" + it->second + "' (a whole number of Hz from " +
                    std::to_string(kMinimumRate) + " to " + std::to_string(kMaximumRate) + ")";
            return std::nullopt;
        }
    }
    if (auto it = options.find("--block"); it != options.end()) {
        if (!parseNumber(it->second, line.blockSize) || line.blockSize == 0 ||
            line.blockSize > kMaximumBlock) {
            error =
                "invalid --block '" + it->second + "' (1 to " + std::to_string(kMaximumBlock) + " frames)";
            return std::nullopt;
        }
    }
    if (auto it = options.find("--program"); it != options.end()) {
        const std::string& text = it->second;
        const auto colon = text.find(':');
        // Filled locally so that line.program is set only when both halves parse. "1:0" gives bank
        // 1, program 0; "1:" and "1:2:3" are refused. Whether the extension has that program is
        // not checked here.
        ProgramSelection selection;
        if (colon == std::string::npos || !parseNumber(text.substr(0, colon), selection.bank) ||
            !parseNumber(text.substr(colon + 1), selection.program)) {
            error = "invalid --program '" + text + "' (BANK:N, for example 1:0)";
            return std::nullopt;
        }
        line.program = selection;
    }
    if (auto it = options.find("--max-seconds"); it != options.end()) {
        if (!parseNumber(it->second, line.maximumSeconds) || !(line.maximumSeconds > 0.0) ||
            line.maximumSeconds > kLargestMaximumSeconds) {
            error = "invalid --max-seconds '" + it->second + "' (a number of seconds above 0, at most " +
                    std::to_string(int(kLargestMaximumSeconds)) + ")";
            return std::nullopt;
        }
    }
    if (auto it = options.find("--tail"); it != options.end()) {
        double seconds = 0.0;
        // from_chars also reads "nan", for which seconds >= 0.0 and seconds < 0.0 are both false;
        // the negated test refuses it where the plain one would let it pass. Zero is allowed here,
        // unlike for --max-seconds.
        if (!parseNumber(it->second, seconds) || !(seconds >= 0.0) || seconds > kLargestMaximumSeconds) {
            error = "invalid --tail '" + it->second + "' (a number of seconds from 0 to " +
                    std::to_string(int(kLargestMaximumSeconds)) + ")";
            return std::nullopt;
        }
        line.tailSeconds = seconds;
    }
    if (auto it = options.find("--state"); it != options.end())
        line.statePath = it->second;
    if (auto it = options.find("--save-state"); it != options.end())
        line.saveStatePath = it->second;
    return line;
}

std::string CommandLine::usage() {
    // Kept by hand beside parse: the page names repeat the comparisons there and the option names
    // repeat kOptions, so a change to either belongs here too.
    return "usage:\n"
           "  sorvik-host list [--extensions DIR]\n"
           "  sorvik-host render <Name> --midi in.mid --out out.wav [--rate 48000] [--block 512]\n"
           "                     [--program BANK:N] [--state in.json] [--save-state out.json]\n"
           "                     [--max-seconds 3600] [--tail SECONDS] [--extensions DIR]\n"
           "  sorvik-host render-list FILE [--extensions DIR]   (a render's arguments on each line, "
           "separated by tabs)\n"
           "  sorvik-host editor <Name> --out editor.png [--size WxH] [--page "
           "editor|browser|mod|arp|effect|marker|import|files|page2..page8|info|keyboard|patterns|amps|"
           "sounds]\n"
           "                     [--document-path PATH] [--extensions DIR]\n"
           "  sorvik-host programs <Name> [--extensions DIR]\n"
           "  sorvik-host programs-framework <Framework> [--combinations] [--frameworks DIR]\n"
           "  sorvik-host demo [--extensions DIR]\n";
}

} // namespace host
