// sorvik-host: lists the built extensions, renders MIDI files through them and draws their
// editors and program browsers.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <csignal>

#include <unistd.h>

#include "foundation/RegularFile.h"
#include "host/ChildProcess.h"
#include "host/CommandLine.h"
#include "host/EditorRenderer.h"
#include "host/ExtensionLoader.h"
#include "host/FrameworkRenderer.h"
#include "host/MidiFile.h"
#include "host/OutputChecks.h"
#include "host/OutputFile.h"
#include "host/Renderer.h"
#include "host/TemporaryFiles.h"
#include "host/Vq40FrameworkRender.h"
#include "host/WavWriter.h"
#include "host/ZoltryFrameworkRender.h"

// Fontconfig, loaded with an extension's text drawing, keeps its configuration for
// the life of the process; sanitised builds are told so instead of failing at exit.
extern "C" const char* __lsan_default_suppressions() {
    // The media libraries, loaded on the first decode of a file the plain reader does not
    // take, bring a transport library that allocates once when loaded and keeps it.
    return "leak:libfontconfig\nleak:libsrt\n";
}

namespace {

constexpr const char* kDemoFolder = "out/demo";
// The largest render list read: the factory sweeps' lists stay far below it.
constexpr uint64_t kMaxRenderListBytes = uint64_t(64) << 20;

int fail(const std::string& message, int status = 1) {
    std::cerr << "sorvik-host: " << message << "\n";
    return status;
}

// Shows progress once a render has run for a second: in place on a terminal,
// otherwise one line per tenth. Once standard error is gone (a closed pipe), it stops.
class ProgressLine {
public:
    explicit ProgressLine(std::string label) : label_(std::move(label)), start_(Clock::now()) {}
    ~ProgressLine() {
        if (shown_)
            std::cerr << (terminal_ ? "\n" : "") << std::flush;
    }

    void update(double fraction) {
        if (!std::cerr)
            return;
        const int percent = int(std::floor(fraction * 100.0));
        if (!shown_ && Clock::now() - start_ < std::chrono::seconds(1))
            return;
        if (terminal_ ? percent == last_ : percent / 10 == last_ / 10)
            return;
        shown_ = true;
        last_ = percent;
        if (terminal_)
            std::cerr << "\r" << label_ << ": " << percent << "%" << std::flush;
        else
            std::cerr << label_ << ": " << percent << "%\n";
    }

private:
    using Clock = std::chrono::steady_clock;
    std::string label_;
    Clock::time_point start_;
    bool terminal_ = isatty(STDERR_FILENO) != 0;
    bool shown_ = false;
    int last_ = -1;
};

std::string directoryOf(const host::CommandLine& line) {
    return line.extensionsDirectory.empty() ? host::ExtensionLoader::defaultDirectory()
                                            : line.extensionsDirectory;
}

// False, with one line, when the extension reports that it could not load something it
// needs to sound as asked (a missing or damaged resource, an unreadable sample).
bool checkLoadProblems(const host::Extension& extension, std::string& error) {
    const std::vector<std::string> problems = extension.audioUnit()->loadProblems();
    if (problems.empty())
        return true;
    error = "extension '" + extension.name() + "' cannot sound as asked: " + problems.front();
    if (problems.size() > 1)
        error += " (and " + std::to_string(problems.size() - 1) + " more problems)";
    return false;
}

// Renders into line.outPath; with `state`, the state after the render goes into it, and
// both files take their places only once both are written.
bool renderToFile(host::Extension& extension, const host::MidiFile& midi, const host::CommandLine& line,
                  host::OutputFile* state, std::string& error) {
    host::Renderer renderer(extension.audioUnit());
    if (!renderer.allocate(line.sampleRate, line.blockSize, error))
        return false;
    renderer.setMaximumSeconds(line.maximumSeconds);
    const double tailSeconds = line.tailSeconds.value_or(host::Renderer::kTailUntilSilent);
    if (!renderer.checkLength(midi, {}, tailSeconds, error)) {
        error += " (--max-seconds sets the limit)";
        return false;
    }
    host::WavWriter writer;
    if (!writer.open(line.outPath, line.sampleRate, int(renderer.channelCount()), host::WavFormat::Float32)) {
        error = writer.error();
        return false;
    }
    ProgressLine progress("rendering " + extension.name());
    const bool rendered = renderer.render(
        midi, {}, tailSeconds,
        [&](std::span<const float* const> channels, uint32_t frames) {
            return writer.write(channels, frames);
        },
        [&](double fraction) { progress.update(fraction); }, error);
    if (!rendered) {
        if (!writer.error().empty())
            error = writer.error();
        return false;
    }
    // What failed to load while rendering (a sample a program change asked for) fails
    // the render before its file replaces anything.
    if (!checkLoadProblems(extension, error))
        return false;
    if (state) {
        const std::string text = host::Renderer::stateText(*extension.audioUnit());
        if (!state->write(text.data(), text.size(), error))
            return false;
    }
    if (!writer.close()) {
        error = writer.error();
        return false;
    }
    return !state || state->commit(error);
}

// Every output is checked before anything is loaded or rendered.
bool checkOutputs(const host::CommandLine& line, std::string& error) {
    return host::checkRenderOutputs({line.midiPath, line.statePath, line.outPath, line.saveStatePath}, error);
}

// Runs `body` (which loads one extension) in a process of its own, as the platform runs each
// extension; what it returns is the status, 1 when no process could be made.
int inProcessOfItsOwn(const std::function<int()>& body) {
    std::string error;
    const int status = host::runInChildProcess(body, &error);
    return status < 0 ? fail(error) : status;
}

int list(const host::CommandLine& line) {
    const host::ExtensionLoader loader(directoryOf(line));
    const auto found = loader.available();
    if (found.empty()) {
        std::cout << "no extensions in " << loader.directory() << "\n";
        return host::listFrameworks({});
    }
    int status = 0;
    for (const auto& info : found) {
        const int listed = inProcessOfItsOwn([&] {
            std::string error;
            auto extension = loader.load(info.name, error);
            if (!extension)
                return fail(error);
            auto tree = extension->audioUnit()->parameterTree();
            const size_t count = tree ? tree->allParameters().size() : 0;
            std::cout << info.name << " (" << info.bundlePath << "): " << count << " parameters\n";
            for (size_t i = 0; i < count; ++i) {
                const auto& parameter = tree->allParameters()[i];
                std::cout << "  " << parameter->identifier() << "  " << parameter->name() << "  ["
                          << parameter->minValue() << ", " << parameter->maxValue()
                          << "] = " << parameter->stringFromValue() << "\n";
            }
            return 0;
        });
        if (listed != 0)
            status = listed;
    }
    if (const int frameworks = host::listFrameworks({}); frameworks != 0)
        status = frameworks;
    return status;
}

int render(const host::CommandLine& line) {
    std::string error;
    if (!checkOutputs(line, error))
        return fail(error);
    const auto midi = host::MidiFile::read(line.midiPath, error);
    if (!midi)
        return fail(error);
    const host::ExtensionLoader loader(directoryOf(line));
    auto extension = loader.load(line.extensionName, error);
    if (!extension || !checkLoadProblems(*extension, error))
        return fail(error);
    // A restored state drops pending program changes, so the program comes after it.
    if (!line.statePath.empty() &&
        (!host::Renderer::restoreState(*extension->audioUnit(), line.statePath, error) ||
         !checkLoadProblems(*extension, error)))
        return fail(error);
    if (line.program && !extension->selectProgram(line.program->bank, line.program->program))
        return fail("extension '" + extension->name() + "' has no program " +
                    std::to_string(line.program->bank) + ":" + std::to_string(line.program->program));
    // The state's file is made before the render, so a path that cannot be written is
    // found before anything is replaced.
    host::OutputFile state;
    if (!line.saveStatePath.empty() && !state.open(line.saveStatePath, error))
        return fail(error);
    if (!renderToFile(*extension, *midi, line, line.saveStatePath.empty() ? nullptr : &state, error))
        return fail(error);
    return 0;
}

int editor(const host::CommandLine& line) {
    std::string error;
    if (!host::OutputFile::resolve(line.outPath, error))
        return fail(error);
    const host::ExtensionLoader loader(directoryOf(line));
    auto extension = loader.load(line.extensionName, error);
    if (!extension)
        return fail(error);
    if (!line.documentPath.empty()) {
        // Absolute, so the extension's pickers answer the same whatever folder it works in.
        std::error_code ec;
        const auto path = std::filesystem::absolute(line.documentPath, ec);
        if (ec)
            return fail("invalid --document-path '" + line.documentPath + "': " + ec.message());
        // The path stands for the document a picker hands over, so it must be a file the
        // editor can open: nothing there, a folder or a FIFO is refused by name.
        std::string why;
        if (!fnd::RegularFile::open(path.string(), &why))
            return fail("--document-path '" + line.documentPath + "' " + why);
        if (!extension->setDocumentPath(path.lexically_normal().string()))
            return fail("extension '" + extension->name() + "' cannot take a document path");
    }
    // A page the extension does not draw is answered with the pages it does.
    auto withPages = [&](std::string message) {
        const auto pages =
            host::EditorRenderer::offeredPages(*extension, line.editorWidth, line.editorHeight);
        const bool offered = line.unknownPage.empty() &&
                             std::find(pages.begin(), pages.end(), line.editorPage) != pages.end();
        if (!pages.empty() && !offered)
            message += "; its pages: " + host::EditorRenderer::pageList(pages);
        return message;
    };
    if (!line.unknownPage.empty())
        return fail(
            withPages("extension '" + extension->name() + "' has no page '" + line.unknownPage + "'"));
    const auto image =
        host::EditorRenderer::render(*extension, line.editorWidth, line.editorHeight, error, line.editorPage);
    if (!image)
        return fail(withPages(error));
    if (!host::EditorRenderer::writePNG(*image, line.outPath, error))
        return fail(error);
    return 0;
}

// One line per program, "BANK:INDEX<tab>NAME", for choosing --program.
int programs(const host::CommandLine& line) {
    std::string error;
    const host::ExtensionLoader loader(directoryOf(line));
    auto extension = loader.load(line.extensionName, error);
    if (!extension)
        return fail(error);
    for (const host::Extension::Program& program : extension->programs())
        std::cout << program.bank << ":" << program.index << "\t" << program.name << "\n";
    return 0;
}

// about <Name> [--extensions DIR]: what the extension says of how it plays, a line each:
// "velocity<TAB>heard", or "velocity<TAB>not heard" for an engine that plays every note
// alike whatever its velocity; then "CC 1<TAB>not heard<TAB>BANK:INDEX" (the mod wheel) or
// "CC 74<TAB>not heard<TAB>BANK:INDEX" (brightness) for each program that gives the
// controller nothing to reach.
int about(const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {"programs"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::string error;
    const auto line = host::CommandLine::parse(words, error);
    if (!line)
        return fail("about needs an extension name and takes only --extensions DIR", 2);
    const host::ExtensionLoader loader(directoryOf(*line));
    auto extension = loader.load(line->extensionName, error);
    if (!extension)
        return fail(error);
    std::cout << "velocity\t" << (extension->hearsVelocity() ? "heard" : "not heard") << "\n";
    for (const host::Extension::Program& program : extension->programs())
        for (const uint32_t controller : {1u, 74u})
            if (!extension->programHears(program.bank, program.index, controller))
                std::cout << "CC " << controller << "\tnot heard\t" << program.bank << ":" << program.index
                          << "\n";
    return 0;
}

// render-list FILE: every line of FILE holds the arguments of one render command (what
// follows "render"), separated by tabs. The first render's extension library is opened
// once, here, and every render runs in a process of its own forked from this one: it starts
// from the freshly loaded library, as a render started alone does, without starting a
// process and loading the shared code again (the factory sweeps make thousands). A failed
// line is reported with its number and the others still run; the status is 0 when all
// succeeded. --extensions DIR after FILE is the folder of the lines that name none.
int renderList(const std::vector<std::string>& arguments) {
    const bool folder = arguments.size() == 3 && arguments[1] == "--extensions";
    if (arguments.size() != 1 && !folder)
        return fail("render-list needs one FILE of renders, a line each, and takes only --extensions DIR", 2);
    // Only a regular file is read (a FIFO or device would block or never end), and only up
    // to a size no list of renders comes near.
    std::string why;
    const auto bytes = fnd::RegularFile::read(arguments[0], &why, kMaxRenderListBytes);
    if (!bytes)
        return fail("cannot read the render list '" + arguments[0] + "': it " + why);
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    std::vector<std::optional<host::CommandLine>> lines;
    std::vector<std::string> errors;
    std::string text;
    while (std::getline(in, text)) {
        if (text.empty())
            continue;
        std::vector<std::string> words = {"render"};
        for (size_t from = 0;;) {
            const size_t tab = text.find('\t', from);
            words.push_back(text.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos)
                break;
            from = tab + 1;
        }
        if (folder && std::find(words.begin(), words.end(), "--extensions") == words.end())
            words.insert(words.end(), {"--extensions", arguments[2]});
        std::string error;
        lines.push_back(host::CommandLine::parse(words, error));
        errors.push_back(error);
    }
    if (lines.empty())
        return fail("the render list '" + arguments[0] + "' holds no render");
    std::string error;
    for (const auto& line : lines)
        if (line) {
            // What cannot be opened here is reported by the render that needs it.
            host::ExtensionLoader(directoryOf(*line)).open(line->extensionName, error);
            break;
        }
    int failed = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int status =
            lines[i] ? inProcessOfItsOwn([&] { return render(*lines[i]); }) : fail(errors[i], 2);
        if (status != 0) {
            std::cerr << "sorvik-host: line " << i + 1 << " of '" << arguments[0] << "' failed\n";
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}

// A short phrase at 120 per minute: keys 36 to 43 in eighths (a low run, or every lane and
// voice of a drum machine and the first pads of a pad instrument), a C major arpeggio over
// two bars, then a held chord.
std::vector<uint8_t> demoPhrase() {
    std::vector<uint8_t> track;
    auto delta = [&](uint32_t ticks) {
        uint8_t bytes[4];
        int n = 0;
        bytes[n++] = ticks & 0x7F;
        while (ticks >>= 7)
            bytes[n++] = uint8_t(0x80 | (ticks & 0x7F));
        while (n)
            track.push_back(bytes[--n]);
    };
    auto event = [&](uint32_t ticks, std::initializer_list<uint8_t> bytes) {
        delta(ticks);
        track.insert(track.end(), bytes);
    };
    event(0, {0xFF, 0x51, 3, 0x07, 0xA1, 0x20});
    for (uint8_t key = 36; key <= 43; ++key) {
        event(0, {0x90, key, 100});
        event(240, {0x80, key, 64});
    }
    const uint8_t arpeggio[] = {60, 64, 67, 72, 67, 64, 60, 55};
    for (uint8_t key : arpeggio) {
        event(0, {0x90, key, 100});
        event(240, {0x80, key, 64});
    }
    for (uint8_t key : {48, 60, 64, 67})
        event(0, {0x90, key, 90});
    event(1920, {0x80, 48, 64});
    for (uint8_t key : {60, 64, 67})
        event(0, {0x80, key, 64});
    event(0, {0xFF, 0x2F, 0});

    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
    const uint32_t length = uint32_t(track.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        file.push_back(uint8_t(length >> shift));
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

// One extension's part of the demo: its render of the phrase and pictures of its pages.
int demoOf(const host::ExtensionInfo& info, const host::MidiFile& midi, const host::CommandLine& line) {
    const host::ExtensionLoader loader(directoryOf(line));
    std::string error;
    auto extension = loader.load(info.name, error);
    if (!extension)
        return fail(error);
    host::CommandLine settings = line;
    settings.outPath = std::string(kDemoFolder) + "/" + info.name + ".wav";
    if (!renderToFile(*extension, midi, settings, nullptr, error))
        return fail(error);
    std::cout << "rendered " << settings.outPath << "\n";
    // The pictures come from an instance of their own that has not played: an editor shows
    // as it opens, and one that remembers playing (Vossel's skips its title once a note has
    // scored) would otherwise open on another page.
    auto shown = loader.load(info.name, error);
    if (!shown)
        return fail(error);
    // Extensions whose entry predates editors have only their sound in the demo.
    if (!host::EditorRenderer::drawsEditor(*shown))
        return 0;
    const auto image = host::EditorRenderer::render(*shown, line.editorWidth, line.editorHeight, error);
    if (!image)
        return fail(error);
    const std::string picture = std::string(kDemoFolder) + "/" + info.name + ".png";
    if (!host::EditorRenderer::writePNG(*image, picture, error))
        return fail(error);
    std::cout << "drew " << picture << "\n";
    int status = 0;
    // The second page, the sample import screen and the long-keyboard layout, where the
    // editor has them.
    for (const auto page : {host::EditorPage::Second, host::EditorPage::Import, host::EditorPage::Keyboard}) {
        std::string missing;
        const auto more = host::EditorRenderer::render(*shown, line.editorWidth, line.editorHeight, missing, page);
        if (!more)
            continue;
        const std::string named =
            std::string(kDemoFolder) + "/" + info.name + "-" + host::EditorRenderer::pageName(page) + ".png";
        if (!host::EditorRenderer::writePNG(*more, named, error)) {
            status = fail(error);
            continue;
        }
        std::cout << "drew " << named << "\n";
    }
    return status;
}

// The workstation framework's part of the demo, from the same phrase in a MIDI file of
// its own.
int demoFrameworks() {
    std::string path = (std::filesystem::temp_directory_path() / "sorvik-demo-XXXXXX").string();
    const int fd = host::TemporaryFiles::create(path);
    if (fd < 0)
        return fail("cannot write the demo phrase for the frameworks");
    const std::vector<uint8_t> phrase = demoPhrase();
    const bool written = ::write(fd, phrase.data(), phrase.size()) == ssize_t(phrase.size());
    ::close(fd);
    const int status = written ? host::demoZoltryFramework(host::defaultFrameworksDirectory(), path, kDemoFolder)
                               : fail("cannot write the demo phrase for the frameworks");
    std::error_code ec;
    std::filesystem::remove(path, ec);
    host::TemporaryFiles::remove(path);
    return status;
}

int demo(const host::CommandLine& line) {
    const host::ExtensionLoader loader(directoryOf(line));
    const auto found = loader.available();
    if (found.empty())
        std::cout << "no extensions built yet in " << loader.directory() << "\n";
    std::string error;
    const auto midi = host::MidiFile::parse(demoPhrase(), error);
    if (!midi)
        return fail("demo phrase: " + error);
    std::error_code ec;
    std::filesystem::create_directories(kDemoFolder, ec);
    if (ec)
        return fail(std::string("cannot create ") + kDemoFolder + ": " + ec.message());
    int status = 0;
    for (const auto& info : found) {
        const int shown = inProcessOfItsOwn([&] { return demoOf(info, *midi, line); });
        if (shown != 0)
            status = shown;
    }
    if (const int framework = demoFrameworks(); framework != 0)
        status = framework;
    return status;
}

} // namespace

int main(int argc, char** argv) {
    // An interrupted render leaves no temporary file behind.
    host::TemporaryFiles::removeOnSignal();
    // A closed standard error (a pipe whose reader left) fails the progress writes
    // instead of killing the render half-way.
    std::signal(SIGPIPE, SIG_IGN);
    // Engine frameworks: vq40core has its own renderer, the VST-entry frameworks share one.
    if (argc > 2 && std::string(argv[1]) == "render-framework" && std::string(argv[2]) == "vq40core")
        return host::runVq40FrameworkRender(std::vector<std::string>(argv + 3, argv + argc));
    if (argc > 1 && std::string(argv[1]) == "render-framework")
        return host::runFrameworkCommand(std::vector<std::string>(argv + 2, argv + argc));
    if (argc > 1 && std::string(argv[1]) == "render-list")
        return renderList(std::vector<std::string>(argv + 2, argv + argc));
    if (argc > 1 && std::string(argv[1]) == "about")
        return about(std::vector<std::string>(argv + 2, argv + argc));
    if (argc > 1 && std::string(argv[1]) == "programs-framework")
        return host::runFrameworkProgramsCommand(std::vector<std::string>(argv + 2, argv + argc));
    std::string error;
    const auto line = host::CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!line)
        return fail(error, 2);
    switch (line->command) {
    case host::CommandLine::Command::Help:
        std::cout << host::CommandLine::usage();
        return 0;
    case host::CommandLine::Command::List:
        return list(*line);
    case host::CommandLine::Command::Render:
        return render(*line);
    case host::CommandLine::Command::Editor:
        return editor(*line);
    case host::CommandLine::Command::Demo:
        return demo(*line);
    case host::CommandLine::Command::Programs:
        return programs(*line);
    }
    return 1;
}
