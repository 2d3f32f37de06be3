/*
 * Lists, searches and changes files for a file browser, and formats their dates and sizes for
 * display. Operations that change files check names and targets first, then do the work inside a
 * file coordinator's block, which records its outcome in a variable of the enclosing function; a
 * coordination error takes precedence over that outcome. The functions themselves are synchronous.
 * perform runs one on a background queue and hands its Result to the main queue, while a shared
 * counter lets waitForOperations see when the callbacks have finished too.
 */
#include "ui/SVFinderFileOperations.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

#include "foundation/DispatchQueue.h"
#include "foundation/FileCoordinator.h"
#include "foundation/RunLoop.h"
#include "plugin/SorvikPath.h"

#include "ui/NSStringVelmarUtil.h"
#include "ui/SVLocalizableStrings.h"

namespace finder {

namespace fs = std::filesystem;

namespace {

// The cast matters: std::tolower is undefined for negative values, which the bytes of non-ASCII
// UTF-8 text can be where char is signed.
std::string lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Returns the extension without its dot and with its case kept: "Kick.WAV" gives "WAV". A name
// such as ".env" has no extension for std::filesystem and gives an empty string.
std::string extensionOf(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext.empty() ? ext : ext.substr(1);
}

// The text of `key`, or `fallback` when the bundle has none.
std::string localized(const char* key, const char* fallback) {
    const auto text = SVLocalizableStrings::localizableString(key);
    // A lookup that returns the key itself counts as a missing text.
    return text && !text->empty() && *text != key ? *text : fallback;
}

Result errorResult(const std::string& what, const std::error_code& error) {
    return Result::failure("", what + ": " + error.message());
}

Result coordinationFailure(const fnd::FileCoordinatorError& error) { return Result::failure("", error.description); }

using Coordinator = fnd::FileCoordinator;

// Operations started by perform whose main-queue callback has not finished yet. Atomic because
// perform may raise it on one thread while the main queue lowers it.
std::atomic<size_t> pending{0};

// The seconds count from the file clock's epoch, which need not be 1970. Use them for comparing
// items or pass them to dateText, which converts back through the same clock; they are not Unix
// time.
int64_t modifiedSeconds(const fs::directory_entry& entry) {
    std::error_code error;
    const auto time = entry.last_write_time(error);
    if (error)
        return 0;
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

// Gives no item for hidden names, for unreadable entries and for files whose extension is not
// offered. Ordinary folders are kept whatever the filter says, so the user can still walk through
// them.
std::optional<Item> makeItem(const fs::directory_entry& entry, const Extensions& available) {
    std::error_code error;
    const fs::path path = entry.path();
    const std::string name = path.filename().string();
    if (name.empty() || name[0] == '.')
        return std::nullopt;
    // status follows links, so a link to a folder is listed as a folder, and a link whose target
    // is gone is left out.
    const auto status = entry.status(error);
    if (error)
        return std::nullopt;
    Item item;
    item.name = name;
    item.path = path.string();
    item.modified = modifiedSeconds(entry);
    const std::string ext = extensionOf(path);
    if (fs::is_directory(status)) {
        // Project packages are folders listed as files, only when their extension is offered.
        if (ext == "svproj2" || ext == "svproj") {
            if (!extensionMatches(ext, available))
                return std::nullopt;
            // The false makes fileTypeOf judge the package by its extension rather than as a
            // folder; item.directory also keeps its default, and no size is read.
            item.type = fileTypeOf(path, false);
            return item;
        }
        item.directory = true;
        item.type = FileType::Directory;
        return item;
    }
    if (!fs::is_regular_file(status) || !extensionMatches(ext, available))
        return std::nullopt;
    item.size = entry.file_size(error);
    item.type = fileTypeOf(path, false);
    return item;
}

// The typed name without its last extension.
std::string stemOfTyped(const std::string& typed) {
    // Only the last dot counts: "a.tar.gz" gives "a.tar". A name whose only dot comes first, such
    // as ".env", is kept whole instead of becoming empty.
    const auto dot = typed.rfind('.');
    return dot == std::string::npos || dot == 0 ? typed : typed.substr(0, dot);
}

// Decoded code points of UTF-8 text; malformed bytes pass as themselves.
std::vector<char32_t> decode(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many continuation bytes follow. Plain ASCII and stray
        // continuation bytes below 0xC0 have none.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // True only when a sequence is cut off by the end of the text; for a single byte the added
        // 1 makes it false. The lead byte is then passed on alone, so the loop below never reads
        // past the end.
        if (i + size_t(extra) >= text.size() + (extra ? 0 : 1)) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte. For C3 A9, extra is 1 and the mask
        // 0x1F, leaving 3; then (3 << 6) | 0x29 gives 0xE9.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + size_t(k)]) & 0x3F);
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

// The base letter of a Latin letter with a diacritic, lower case; 0 for none.
char baseLetter(char32_t cp) {
    static const char* const latin1 = // U+00C0 .. U+00FF
        "aaaaaaaceeeeiiii"
        "dnooooo\0ouuuuyts"
        "aaaaaaaceeeeiiii"
        "dnooooo\0ouuuuyty";
    // The zeros inside the table stand at the multiplication and division signs, which lie among
    // the letters but have no base letter.
    if (cp >= 0xC0 && cp <= 0xFF)
        return latin1[cp - 0xC0];
    static const char* const extendedA = // U+0100 .. U+017F
        "aaaaaaccccccccdd"
        "ddeeeeeeeeeegggg"
        "gggghhhhiiiiiiii"
        "iijjjjkkklllllll"
        "lllnnnnnnnnnoooo"
        "oooorrrrrrssssss"
        "ssttttttuuuuuuuu"
        "uuuuwwyyyzzzzzzs";
    if (cp >= 0x100 && cp <= 0x17F)
        return extendedA[cp - 0x100];
    return 0;
}

// Appends one code point as UTF-8, in one to four bytes by its size.
void encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Every target of `sources` in `destination`; the file-exists failure when one is taken.
std::optional<Result> clashOf(const std::vector<std::string>& sources, const fs::path& destination,
                              std::vector<fs::path>& targets) {
    for (const auto& source : sources) {
        const fs::path target = destination / fs::path(source).filename();
        std::error_code error;
        // symlink_status looks at the entry itself, so even a link that points nowhere counts as
        // taken.
        if (fs::exists(fs::symlink_status(target, error)))
            return Result::failure(fileExistTitle(), fileExistMessage());
        // Pushed in source order: callers rely on targets[i] belonging to sources[i]. After a
        // clash the list is incomplete and must not be used.
        targets.push_back(target);
    }
    return std::nullopt;
}

// True when `source` is a folder (not a link to one) and `destination` is that folder or
// lies inside it, links resolved: putting it there would nest it in itself without end.
bool wouldGoIntoItself(const fs::path& source, const fs::path& destination) {
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(source, error)))
        return false;
    // weakly_canonical accepts paths whose last parts do not exist, which matters for moveItem,
    // where the target's folder may still have to be created.
    const fs::path from = fs::weakly_canonical(source, error);
    if (error)
        return false;
    const fs::path to = fs::weakly_canonical(destination, error);
    return !error && SorvikPath::Utility::IsSubpathOf(from.string(), to.string());
}

// The failure for the first of `sources` that would go into itself in `destination`.
std::optional<Result> intoItselfOf(const std::vector<std::string>& sources, const fs::path& destination,
                                   const char* verb) {
    for (const auto& source : sources)
        if (wouldGoIntoItself(source, destination))
            return Result::failure("", "\"" + fs::path(source).filename().string() + "\" cannot be " + verb +
                                           " into itself or into one of its folders.");
    return std::nullopt;
}

// Copies one entry to `to`, which must not exist yet. Links are copied as links, never
// what they point to, inside folders too; other special files are refused.
void copyEntry(const fs::path& from, const fs::path& to, std::error_code& error) {
    const auto status = fs::symlink_status(from, error);
    if (error)
        return;
    if (!fs::is_directory(status)) {
        fs::copy(from, to, fs::copy_options::copy_symlinks, error);
        return;
    }
    // create_directory returns false without an error when the folder is already there. That is
    // turned into file_exists, so the copy never merges into an existing folder and moveItem can
    // tell that the target is not its own.
    if (!fs::create_directory(to, error)) {
        if (!error)
            error = std::make_error_code(std::errc::file_exists);
        return;
    }
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
}

} // namespace

std::string fileExistTitle() { return localized("SVFileExistTitle", "File Exists"); }
std::string fileExistMessage() {
    return localized("SVFileExistMessage", "An item with the same name already exists in the destination.");
}

// No list at all means no filter, while an empty list matches nothing. Extensions are given
// without a dot, and case is ignored.
bool extensionMatches(const std::string& extension, const Extensions& available) {
    if (!available)
        return true;
    const std::string wanted = lower(extension);
    return std::any_of(available->begin(), available->end(),
                       [&](const std::string& e) { return lower(e) == wanted; });
}

// Judges by the path's text and the caller's flag alone; the disk is not consulted.
FileType fileTypeOf(const fs::path& path, bool directory) {
    if (directory)
        return FileType::Directory;
    const std::string ext = lower(extensionOf(path));
    if (ext == "wav" || ext == "aif" || ext == "aiff" || ext == "mp3" || ext == "m4a")
        return FileType::AudioFile;
    if (ext == "rx2")
        return FileType::RexFile;
    if (extensionOf(path) == "svproj2")
        return FileType::SorvikProjectFile;
    return FileType::File;
}

// Dates sort newest first. Names compare byte by byte after lower-casing, so "Take 10" comes
// before "Take 2". The stable sort leaves items with equal keys in their incoming order, and
// folders are not grouped apart.
void sortItems(std::vector<Item>& items, SortType sort) {
    if (sort == SortType::ModifiedDate) {
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.modified > b.modified; });
        return;
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return lower(a.name) < lower(b.name); });
}

// A folder that cannot be opened gives an empty list rather than a failure, and an error part way
// ends the listing with the items found so far.
std::vector<Item> listFolder(const std::string& folder, const Extensions& available, SortType sort) {
    std::vector<Item> items;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (auto item = makeItem(*it, available))
            items.push_back(std::move(*item));
    sortItems(items, sort);
    return items;
}

std::vector<Item> searchCandidates(const std::string& folder, const Extensions& available) {
    std::vector<Item> items;
    std::error_code error;
    const fs::path root(folder);
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        auto item = makeItem(*it, available);
        // Folders are walked but not returned. The last test also leaves out project packages,
        // which makeItem presents as files although they are folders on disk.
        if (!item || item->directory || !it->is_regular_file())
            continue;
        // The subpath is the containing folder relative to the search root: "takes/old" for
        // "takes/old/a.wav", and empty for a file directly in the root.
        const fs::path relative = fs::relative(it->path(), root, error);
        item->subpath = error ? std::string() : relative.parent_path().string();
        // The loop condition tests this same variable, so a failed relative path would otherwise
        // end the whole search.
        error.clear();
        items.push_back(std::move(*item));
    }
    return items;
}

// Names and typed text both go through this, so they compare without case or Latin accents. A
// composed "É" and an "e" followed by a combining acute both become "e". Characters outside the
// tables are written back unchanged, with their case.
std::string foldForSearch(const std::string& text) {
    std::string out;
    for (char32_t cp : decode(text)) {
        if (cp < 0x80) {
            out += char(std::tolower(int(cp)));
        } else if (const char base = baseLetter(cp)) {
            out += base;
        } else if (cp >= 0x300 && cp <= 0x36F) {
            // Combining marks of decomposed text are dropped.
        } else {
            encode(cp, out);
        }
    }
    return out;
}

// No value means that the text is too short to search for; an empty list means that the search ran
// and found nothing.
std::optional<std::vector<Item>> filterByName(const std::vector<Item>& candidates, const std::string& text) {
    // Two UTF-16 code units: one character outside the basic plane counts as two.
    size_t units = 0;
    for (char32_t cp : decode(text))
        units += cp > 0xFFFF ? 2 : 1;
    if (units < 2)
        return std::nullopt;
    const std::string wanted = foldForSearch(text);
    std::vector<Item> matches;
    for (const Item& item : candidates)
        if (foldForSearch(item.name).find(wanted) != std::string::npos)
            matches.push_back(item);
    return matches;
}

// Accepts only a single path component, so that folder / name stays directly inside the folder. A
// slash could lead elsewhere, and a leading one would make fs::path discard the folder altogether.
bool isAcceptableName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// The item keeps its own extension and the typed one is dropped: typing "b.mp3" for "a.wav" gives
// "b.wav".
Result renameItem(const std::string& folder, const std::string& itemPath, const std::string& typed) {
    const std::string stem = stemOfTyped(typed);
    const std::string ext = fs::path(itemPath).filename().extension().string();
    const std::string name = stem + ext;
    // The stem is checked separately because an empty one would otherwise pass as a name like
    // ".wav".
    if (!isAcceptableName(stem) || !isAcceptableName(name))
        return Result::failure("", "\"" + typed + "\" cannot be used as a name.");
    const fs::path target = fs::path(folder) / name;
    std::error_code error;
    // Where the file system ignores case, renaming "kick.wav" to "Kick.wav" finds the item itself
    // at the target. The equivalence test keeps that from being reported as a clash.
    if (fs::exists(fs::symlink_status(target, error)) && !fs::equivalent(target, itemPath, error))
        return Result::failure("", "\"" + name + "\" already exists.");
    // Preset to success; the block changes it only when the rename fails.
    Result result = Result::success(target.string());
    const auto coordination = Coordinator().coordinateWriting(
        itemPath, Coordinator::WritingOptions::ForReplacing, [&](const std::string& source) {
            // Its own name again changes nothing; any other name that exists, however recently
            // it came, is refused by the rename itself.
            if (fs::path(source).lexically_normal() == target.lexically_normal())
                return;
            if (SorvikPath::Utility::RenameNoReplace(source, target.string()))
                return;
            // errno is saved before the message is built, because the calls made for that could
            // overwrite it.
            const std::error_code moveError(errno, std::generic_category());
            result = errorResult("Cannot rename \"" + fs::path(itemPath).filename().string() + "\"", moveError);
        });
    return coordination ? coordinationFailure(*coordination) : result;
}

Result createFolder(const std::string& folder, const std::string& typed) {
    const std::string name = stemOfTyped(typed);
    if (!isAcceptableName(name))
        return Result::failure("", "\"" + typed + "\" cannot be used as a folder name.");
    const fs::path target = fs::path(folder) / name;
    std::error_code error;
    // Asking for a folder that already exists succeeds and returns its path. A file of that name
    // is not caught here but in the block below.
    if (fs::is_directory(target, error))
        return Result::success(target.string());
    Result result = Result::success(target.string());
    const auto coordination = Coordinator().coordinateWriting(
        target.string(), Coordinator::WritingOptions::ForMoving, [&](const std::string& folderPath) {
            std::error_code createError;
            fs::create_directories(folderPath, createError);
            // The folder is checked as well as the error code, since the call may report no error
            // when a file already holds the name.
            if (createError || !fs::is_directory(folderPath))
                result = Result::failure("", "Cannot create the folder \"" + name + "\"" +
                                                 (createError ? ": " + createError.message() : ": a file has that name."));
        });
    return coordination ? coordinationFailure(*coordination) : result;
}

namespace {

// Removes a file or a whole folder tree; for a link only the link goes. An entry that is already
// gone is no error. The message names shownPath, the path the caller asked for, not the one the
// coordinator passed in.
std::optional<Result> removeEntry(const std::string& path, const std::string& shownPath) {
    std::error_code error;
    fs::remove_all(path, error);
    if (error)
        return errorResult("Cannot delete \"" + fs::path(shownPath).filename().string() + "\"", error);
    return std::nullopt;
}

} // namespace

Result deleteItem(const std::string& path) {
    std::optional<Result> failure;
    const auto coordination = Coordinator().coordinateWriting(
        path, Coordinator::WritingOptions::ForDeleting,
        [&](const std::string& item) { failure = removeEntry(item, path); });
    if (coordination)
        return coordinationFailure(*coordination);
    return failure ? *failure : Result::success();
}

// Deletes in order and stops at the first item that cannot be removed; those deleted before it
// stay deleted. An item that cannot be coordinated is skipped and the loop goes on. Only the last
// such error is kept, and it is reported ahead of a removal error.
Result deleteItems(const std::vector<std::string>& paths) {
    Coordinator coordinator;
    std::optional<Result> itemCoordinationError;
    std::optional<Result> removalError;
    const auto batch = coordinator.prepareForReadingItems(
        paths, Coordinator::ReadingOptions::WithoutChanges, paths, Coordinator::WritingOptions::ForDeleting, [&] {
            for (const auto& path : paths) {
                const auto coordination = coordinator.coordinateWriting(
                    path, Coordinator::WritingOptions::ForDeleting,
                    [&](const std::string& item) { removalError = removeEntry(item, path); });
                if (coordination)
                    itemCoordinationError = coordinationFailure(*coordination);
                if (removalError)
                    break;
            }
        });
    if (batch)
        return coordinationFailure(*batch);
    if (itemCoordinationError)
        return *itemCoordinationError;
    return removalError ? *removalError : Result::success();
}

// The checks cover every source before anything moves, so a clash found here leaves all items in
// place. The moves then run one by one: the first failure is returned, and earlier items stay at
// the destination.
Result moveItems(const std::vector<std::string>& sources, const std::string& destination) {
    if (auto intoItself = intoItselfOf(sources, destination, "moved"))
        return *intoItself;
    std::vector<fs::path> targets;
    if (auto clash = clashOf(sources, destination, targets))
        return *clash;
    for (size_t i = 0; i < sources.size(); ++i)
        if (Result moved = moveItem(sources[i], targets[i].string()); !moved.ok)
            return moved;
    return Result::success(destination);
}

// The target is a full path including the new name, so an item can change folder and name in one
// step. Missing parent folders are created.
Result moveItem(const std::string& source, const std::string& target) {
    const std::string name = fs::path(source).filename().string();
    if (auto intoItself = intoItselfOf({source}, fs::path(target).parent_path(), "moved"))
        return *intoItself;
    std::optional<Result> failure;
    const auto coordination = Coordinator().coordinateWriting(
        source, Coordinator::WritingOptions::ForMoving, target, Coordinator::WritingOptions::ForReplacing,
        [&](const std::string& from, const std::string& to) {
            std::error_code error;
            fs::create_directories(fs::path(to).parent_path(), error);
            if (error) {
                failure = errorResult("Cannot create the folder of \"" + name + "\"", error);
                return;
            }
            // The rename itself refuses an existing target, so an entry that appears there
            // meanwhile is never replaced.
            if (SorvikPath::Utility::RenameNoReplace(from, to))
                return;
            // Copied at once, before another call can change errno.
            const int code = errno;
            // A rename onto a folder that has contents may be reported with either code.
            if (code == EEXIST || code == ENOTEMPTY) {
                failure = Result::failure("", "\"" + fs::path(to).filename().string() + "\" already exists.");
                return;
            }
            // EXDEV means that source and target are on different file systems, where a rename is
            // impossible; any other code is final.
            if (code != EXDEV) {
                failure = errorResult("Cannot move \"" + name + "\"", std::error_code(code, std::generic_category()));
                return;
            }
            // Across file systems a move is a copy and a removal; a failed copy leaves nothing.
            copyEntry(from, to, error);
            if (error) {
                std::error_code ignored;
                // file_exists means that something not made by this copy holds the target, so it
                // must be left alone. Any other error clears away the partial copy, with a
                // separate code so that the original error is still reported.
                if (error != std::errc::file_exists)
                    fs::remove_all(to, ignored);
            } else {
                // The source goes only after a complete copy. If removing it fails, the copy stays
                // and the move is reported as failed.
                fs::remove_all(from, error);
            }
            if (error)
                failure = errorResult("Cannot move \"" + name + "\"", error);
        });
    if (coordination)
        return coordinationFailure(*coordination);
    return failure ? *failure : Result::success(target);
}

// Checks all sources before copying any. Unlike moveItems, it carries on after an item fails and
// names every failed one at the end.
Result copyItems(const std::vector<std::string>& sources, const std::string& destination) {
    if (auto intoItself = intoItselfOf(sources, destination, "copied"))
        return *intoItself;
    std::vector<fs::path> targets;
    if (auto clash = clashOf(sources, destination, targets))
        return *clash;
    std::vector<std::string> failed;
    std::vector<std::string> targetPaths;
    for (const auto& target : targets)
        targetPaths.push_back(target.string());
    const auto coordination = Coordinator().prepareForReadingItems(
        sources, Coordinator::ReadingOptions::WithoutChanges, targetPaths, Coordinator::WritingOptions::ForMoving,
        [&] {
            for (size_t i = 0; i < sources.size(); ++i) {
                std::error_code error;
                copyEntry(sources[i], targets[i], error);
                if (error)
                    failed.push_back(fs::path(sources[i]).filename().string());
            }
        });
    if (coordination)
        return coordinationFailure(*coordination);
    if (!failed.empty()) {
        std::string names;
        for (const auto& name : failed)
            names += (names.empty() ? "\"" : ", \"") + name + "\"";
        Result result = Result::failure("", "Cannot copy " + names + ".");
        // The destination is filled in despite the failure, because other items may have been
        // copied there.
        result.path = destination;
        return result;
    }
    return Result::success(destination);
}

Result importDocuments(const std::vector<std::string>& documents, const std::string& folder) {
    // Several documents are moved under their own names and refused as a group on a clash. Only a
    // single document gets its target path from getGoodPath.
    if (documents.size() != 1)
        return moveItems(documents, folder);
    const std::string name = fs::path(documents[0]).filename().string();
    // A path ending in a slash has an empty file name; joined to the folder, it would name the
    // folder itself.
    if (!isAcceptableName(name))
        return Result::failure("", "\"" + name + "\" cannot be imported.");
    const std::string target = NSStringVelmarUtil::getGoodPath((fs::path(folder) / name).string());
    Result result = moveItem(documents[0], target);
    if (!result.ok)
        result.message = "Cannot import \"" + name + "\": " + result.message;
    return result;
}

// Runs work on a background queue, so it must not touch state reserved for the main thread; done
// runs on the main queue and may be empty. The count rises before queuing and falls after done
// returns, so zero means that the callbacks have finished as well. The outer lambda is mutable so
// that done can be moved on instead of copied.
void perform(std::function<Result()> work, std::function<void(const Result&)> done) {
    ++pending;
    fnd::DispatchQueue::global().async([work = std::move(work), done = std::move(done)]() mutable {
        Result result = work();
        fnd::DispatchQueue::main().async([result = std::move(result), done = std::move(done)] {
            if (done)
                done(result);
            --pending;
        });
    });
}

size_t pendingOperations() { return pending.load(); }

bool waitForOperations(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // The count falls only in blocks on the main queue, so the main loop has to be run here;
        // merely sleeping on the main thread would hold those blocks back.
        fnd::RunLoop::main().runUntilIdle();
        if (pending.load() == 0)
            return true;
        // Checked after the count, so even a wait of zero seconds makes one full pass.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string dateText(int64_t modified) {
    using namespace std::chrono;
    // Reverses modifiedSeconds: the seconds go back onto the file clock and are then converted to
    // system time.
    const auto fileTime = file_clock::time_point(duration_cast<file_clock::duration>(seconds(modified)));
    const std::time_t when = system_clock::to_time_t(file_clock::to_sys(fileTime));
    const std::time_t now = system_clock::to_time_t(system_clock::now());
    std::tm day{}, today{};
    localtime_r(&when, &day);
    localtime_r(&now, &today);
    std::tm yesterday = today;
    yesterday.tm_mday -= 1;
    // mktime normalises the date and recomputes tm_yday, which sameDay compares. On 1 January the
    // day becomes 0 and turns into 31 December of the year before.
    std::mktime(&yesterday);
    auto sameDay = [](const std::tm& a, const std::tm& b) { return a.tm_year == b.tm_year && a.tm_yday == b.tm_yday; };
    if (sameDay(day, today))
        return "Today";
    if (sameDay(day, yesterday))
        return "Yesterday";
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // tm_year counts from 1900: month 2, day 5 and year 124 give "Mar 5, 2024".
    return std::string(months[day.tm_mon % 12]) + " " + std::to_string(day.tm_mday) + ", " +
           std::to_string(day.tm_year + 1900);
}

// Uses decimal units of 1000 with more decimals for larger ones: 1,234,567 bytes give "1.2 MB" and
// 2,345,678,901 give "2.35 GB".
std::string byteCountText(uint64_t bytes) {
    if (bytes == 0)
        return "Zero KB";
    if (bytes == 1)
        return "1 byte";
    if (bytes < 1000)
        return std::to_string(bytes) + " bytes";
    static const char* const units[] = {"KB", "MB", "GB", "TB", "PB"};
    double value = double(bytes) / 1000.0;
    size_t unit = 0;
    // The limit is 999.5 because whole kilobytes would round up to "1000 KB" from there. 999,600
    // bytes are 999.6 KB, so they move on to 0.9996 and print as "1.0 MB". The second test keeps
    // the index inside the table.
    while (value >= 999.5 && unit + 1 < std::size(units)) {
        value /= 1000.0;
        ++unit;
    }
    char text[32];
    const int decimals = unit == 0 ? 0 : unit == 1 ? 1 : 2;
    std::snprintf(text, sizeof text, "%.*f %s", decimals, value, units[unit]);
    return text;
}

// True when the path is the documents folder or lies below it. Whole components are compared, so
// "/Docs2/a" is not inside "/Docs". The test is purely textual: "." and ".." are folded, but links
// are not resolved.
bool isDestLocal(const std::string& path, const std::string& documents) {
    if (path.empty() || documents.empty())
        return false;
    const fs::path target = fs::path(path).lexically_normal();
    const fs::path base = fs::path(documents).lexically_normal();
    auto t = target.begin();
    for (auto b = base.begin(); b != base.end(); ++b) {
        if (b->empty())
            continue; // a trailing separator
        if (t == target.end() || *t != *b)
            return false;
        ++t;
    }
    return true;
}

} // namespace finder
