// What the sample file browser does to the file system and how it lists it: a folder's
// entries with their file types, sizes and dates, filtered by extension and sorted by
// name or date; the recursive search by name (case and accents ignored); rename, delete,
// new folder, move, copy and import with numbered names on clashes. Every change runs
// under file coordination and answers with a result that names what failed; nothing
// here touches the screen. The screens run the operations with `perform`: the work on
// the global queue, the answer back on the main queue.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace finder {

// The type identifier of REX2 loop files, offered by the import of loop browsers.
inline constexpr const char* kRex2TypeIdentifier = "public.rex2-loop";

enum class FileType { File, Directory, AudioFile, SorvikProjectFile, RexFile };
enum class SortType : int { Name = 0, ModifiedDate = 1 };

struct Item {
    std::string name;    // last path component, extension included
    std::string path;    // full path
    std::string subpath; // search results: the folder below the searched one, "" directly in it
    int64_t modified = 0; // seconds since the file clock's epoch
    uint64_t size = 0;
    bool directory = false;
    FileType type = FileType::File;
};

// The outcome of an operation: on failure, a title and a message for an alert.
struct Result {
    bool ok = true;
    std::string title;
    std::string message;
    std::string path; // the item's new path, where the operation gives one
    static Result success(std::string path = {}) { return {true, {}, {}, std::move(path)}; }
    static Result failure(std::string title, std::string message) {
        return {false, std::move(title), std::move(message), {}};
    }
};

// The extensions listed; an empty optional lists every file.
using Extensions = std::optional<std::vector<std::string>>;

bool extensionMatches(const std::string& extension, const Extensions& available);
FileType fileTypeOf(const std::filesystem::path& path, bool directory);

// The non-hidden entries of `folder`: every folder, project packages and regular files
// whose extension matches, sorted.
std::vector<Item> listFolder(const std::string& folder, const Extensions& available, SortType sort);
void sortItems(std::vector<Item>& items, SortType sort);

// Every regular file below `folder` at any depth whose extension matches, in listing
// order; entries whose own name begins with "." are skipped.
std::vector<Item> searchCandidates(const std::string& folder, const Extensions& available);
// The candidates whose name contains `text`, case and accents ignored; nullopt when the
// text is shorter than two characters (the previous matches stay).
std::optional<std::vector<Item>> filterByName(const std::vector<Item>& candidates, const std::string& text);
// Lower case without accents, for comparisons.
std::string foldForSearch(const std::string& text);

// A name the user typed is refused when it is empty, holds "/" or is "." or "..".
bool isAcceptableName(const std::string& name);

// Renames the entry at `itemPath` inside `folder` to the typed name with the entry's own
// extension ("snare.aif" on kick.wav gives snare.wav).
Result renameItem(const std::string& folder, const std::string& itemPath, const std::string& typed);
// Creates the folder named by the typed text without its last extension ("Drums.old"
// gives "Drums"); an existing folder of that name is a success.
Result createFolder(const std::string& folder, const std::string& typed);
// Removes one entry (a folder with its content).
Result deleteItem(const std::string& path);
// Removes the entries as one coordinated batch, each item coordinated again inside it.
// A failed removal stops the loop; an item whose coordination fails is left and the
// loop goes on. The batch's error comes first, then the last item coordination error,
// then the removal error.
Result deleteItems(const std::vector<std::string>& paths);
// Moves or copies `sources` into `destination`. A folder going into itself or into one
// of its own folders, or a name that exists there already (the file-exists alert), stops
// the whole operation before anything changes; otherwise the items go in order and the
// first failure is reported. Copies keep links as links.
Result moveItems(const std::vector<std::string>& sources, const std::string& destination);
Result copyItems(const std::vector<std::string>& sources, const std::string& destination);
// Brings picked documents into `folder`: one document under a free numbered name
// ("kick - 1.wav"), several as a move with the clash rule above.
Result importDocuments(const std::vector<std::string>& documents, const std::string& folder);

// Moves one entry to the full path `target`, creating its folder when missing. The
// rename never replaces an existing target, also one made while the move runs; only
// across file systems does it copy and remove.
Result moveItem(const std::string& source, const std::string& target);

// Runs `work` on the global queue and hands its result to `done` in one block on the
// main queue.
void perform(std::function<Result()> work, std::function<void(const Result&)> done);
// Operations started with `perform` whose answer has not run yet.
size_t pendingOperations();
// Pumps the main run loop until every started operation has answered; false when
// `seconds` of real time pass first (tests, the host).
bool waitForOperations(double seconds = 10);

// The texts of a row's detail: the date ("Today", "Yesterday", else "Dec 18, 2026")
// and the file-style byte count ("Zero KB", "512 bytes", "12 KB", "1.4 MB").
std::string dateText(int64_t modified);
std::string byteCountText(uint64_t bytes);

// Whether `path` lies inside `documents` (or is it), decided by path components.
bool isDestLocal(const std::string& path, const std::string& documents);

// The texts of the file-exists alert.
std::string fileExistTitle();
std::string fileExistMessage();

} // namespace finder
