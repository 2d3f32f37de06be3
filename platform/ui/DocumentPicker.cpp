#include "ui/DocumentPicker.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "foundation/Containers.h"
#include "foundation/RunLoop.h"

namespace ui {

namespace fs = std::filesystem;

namespace {

std::mutex& providerMutex()
{
    static std::mutex mutex;
    return mutex;
}

DocumentPicker::PathProvider& provider()
{
    static DocumentPicker::PathProvider p;
    return p;
}

// Copies (or moves) `from` to `to` through a temporary file beside `to`, so a failed
// copy never leaves half a file where the user asked for one.
bool transfer(const fs::path& from, const fs::path& to, bool move)
{
    std::error_code ec;
    if (fs::equivalent(from, to, ec))
        return true;
    const fs::path temp = to.parent_path() / (".~" + to.filename().string() + ".part");
    fs::remove(temp, ec);
    if (!fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec)) {
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, to, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    if (move)
        fs::remove(from, ec);
    return true;
}

// The copy an import hands over, as the platform's picker does: the picked file under its
// own name in a new folder of the app's temporary folder, so whatever the receiver does
// with it (a move, a removal) never touches the user's original. Empty when it fails.
std::string importCopy(const fs::path& picked)
{
    const fs::path inbox = fnd::Containers::temporary();
    std::error_code ec;
    // Folders of earlier imports whose copies were taken away are removed (only empty ones).
    for (fs::directory_iterator it(inbox, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        if (it->path().filename().string().rfind("Import-", 0) == 0 && it->is_directory(ignored))
            fs::remove(it->path(), ignored);
    }
    std::string pattern = (inbox / "Import-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return {};
    const fs::path copy = fs::path(pattern) / picked.filename();
    if (!fs::copy_file(picked, copy, ec) || ec) {
        fs::remove_all(pattern, ec);
        return {};
    }
    return copy.string();
}

} // namespace

void DocumentPicker::setPathProvider(PathProvider p)
{
    std::lock_guard lock(providerMutex());
    provider() = std::move(p);
}

bool DocumentPicker::hasPathProvider()
{
    std::lock_guard lock(providerMutex());
    return static_cast<bool>(provider());
}

std::shared_ptr<DocumentPicker> DocumentPicker::documentPickerWithDocumentTypes(std::vector<std::string> documentTypes,
                                                                               Mode mode)
{
    return std::make_shared<DocumentPicker>(mode, std::move(documentTypes), std::vector<std::string>{});
}

std::shared_ptr<DocumentPicker> DocumentPicker::documentPickerWithURLs(std::vector<std::string> paths, Mode mode)
{
    return std::make_shared<DocumentPicker>(mode, std::vector<std::string>{}, std::move(paths));
}

DocumentPicker::DocumentPicker(Mode mode, std::vector<std::string> documentTypes, std::vector<std::string> paths)
    : mode_(mode), documentTypes_(std::move(documentTypes)), paths_(std::move(paths))
{
}

std::optional<std::vector<std::string>> DocumentPicker::pick_()
{
    PathProvider ask;
    {
        std::lock_guard lock(providerMutex());
        ask = provider();
    }
    if (!ask)
        return std::nullopt;
    const bool exporting = mode_ == Mode::ExportToService || mode_ == Mode::MoveToService;
    if (exporting && paths_.empty())
        return std::nullopt;
    const std::string suggested = exporting ? fs::path(paths_.front()).filename().string() : std::string();
    const auto answer = ask(mode_, suggested);
    if (!answer || answer->empty())
        return std::nullopt;
    std::error_code ec;
    if (!exporting) {
        if (!fs::is_regular_file(*answer, ec)) {
            std::fprintf(stderr, "document picker: no such file: %s\n", answer->c_str());
            return std::nullopt;
        }
        if (mode_ == Mode::Open)
            return std::vector<std::string>{*answer};
        const std::string copy = importCopy(*answer);
        if (copy.empty()) {
            std::fprintf(stderr, "document picker: could not copy %s to import it\n", answer->c_str());
            return std::nullopt;
        }
        return std::vector<std::string>{copy};
    }
    // Into a folder each document keeps its name; a file path takes a single document.
    const bool intoFolder = fs::is_directory(*answer, ec);
    if (!intoFolder && paths_.size() != 1) {
        std::fprintf(stderr, "document picker: several documents need a folder, not %s\n", answer->c_str());
        return std::nullopt;
    }
    std::vector<std::string> placed;
    for (const auto& source : paths_) {
        const fs::path target = intoFolder ? fs::path(*answer) / fs::path(source).filename() : fs::path(*answer);
        if (!fs::is_regular_file(source, ec) || !transfer(source, target, mode_ == Mode::MoveToService)) {
            std::fprintf(stderr, "document picker: could not write %s\n", target.string().c_str());
            return std::nullopt;
        }
        placed.push_back(target.string());
    }
    return placed;
}

void DocumentPicker::resolve()
{
    if (resolved_)
        return;
    resolved_ = true;
    auto keep = weak_from_this().lock();
    auto picked = pick_();
    auto tell = [this, keep, picked = std::move(picked)] {
        if (!delegate_)
            return;
        if (picked)
            delegate_->documentPickerDidPickDocumentsAtURLs(*this, *picked);
        else
            delegate_->documentPickerWasCancelled(*this);
    };
    // The delegate hears of the result once the picker is gone.
    if (presentingViewController())
        dismissViewController(true, tell);
    else
        tell();
}

void DocumentPicker::viewDidAppear(bool)
{
    if (resolved_)
        return;
    std::weak_ptr<ViewController> weak = weak_from_this();
    fnd::RunLoop::main().perform([weak] {
        if (auto self = std::static_pointer_cast<DocumentPicker>(weak.lock()))
            self->resolve();
    });
}

} // namespace ui
