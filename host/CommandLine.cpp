#include "host/CommandLine.h"

#include <charconv>
#include <map>

namespace host {
namespace {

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
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-'))
            return false;
    return true;
}

} // namespace

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& arguments, std::string& error) {
    CommandLine line;
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    static const char* const kRenderOptions[] = {"--midi",    "--out",   "--rate",      "--block",
                                                 "--program", "--state", "--save-state"};

    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            line.command = Command::Help;
            return line;
        }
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
        if (const auto equals = argument.find('='); equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
            hasValue = true;
        }
        bool known = name == "--extensions";
        for (const char* option : kRenderOptions)
            known = known || name == option;
        if (!known) {
            error = "unknown option '" + name + "'";
            return std::nullopt;
        }
        if (!hasValue) {
            if (i + 1 >= arguments.size()) {
                error = "option " + name + " needs a value";
                return std::nullopt;
            }
            value = arguments[++i];
        }
        if (value.empty()) {
            error = "option " + name + " needs a value";
            return std::nullopt;
        }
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
    } else if (command == "render") {
        line.command = Command::Render;
        expectedPositional = 2;
        if (positional.size() < 2) {
            error = "render needs an extension name";
            return std::nullopt;
        }
        line.extensionName = positional[1];
        if (!isPlainName(line.extensionName)) {
            error = "invalid extension name '" + line.extensionName + "'";
            return std::nullopt;
        }
    } else if (command == "help") {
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
    if (line.command != Command::Render) {
        for (const char* option : kRenderOptions)
            if (options.count(option)) {
                error = std::string("option ") + option + " applies to 'render' only";
                return std::nullopt;
            }
        return line;
    }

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
        ProgramSelection selection;
        if (colon == std::string::npos || !parseNumber(text.substr(0, colon), selection.bank) ||
            !parseNumber(text.substr(colon + 1), selection.program)) {
            error = "invalid --program '" + text + "' (BANK:N, for example 1:0)";
            return std::nullopt;
        }
        line.program = selection;
    }
    if (auto it = options.find("--state"); it != options.end())
        line.statePath = it->second;
    if (auto it = options.find("--save-state"); it != options.end())
        line.saveStatePath = it->second;
    return line;
}

std::string CommandLine::usage() {
    return "usage:\n"
           "  sorvik-host list [--extensions DIR]\n"
           "  sorvik-host render <Name> --midi in.mid --out out.wav [--rate 48000] [--block 512]\n"
           "                     [--program BANK:N] [--state in.json] [--save-state out.json]\n"
           "                     [--extensions DIR]\n"
           "  sorvik-host demo [--extensions DIR]\n";
}

} // namespace host
