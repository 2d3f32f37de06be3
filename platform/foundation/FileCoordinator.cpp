/*
 * Runs accessors on the calling thread while the paths they work on are claimed in one
 * process-wide table. The public methods turn their arguments into pairs of path and write flag
 * and hand them to coordinate, which normalises the paths, takes the claims through a Hold, runs
 * the body and releases the claims when the Hold goes out of scope. Blocked threads sleep on a
 * condition variable and test the table again after a release. The reading and writing options do
 * not influence the outcome.
 */
#include "foundation/FileCoordinator.h"

#include <condition_variable>
#include <filesystem>
#include <list>
#include <mutex>
#include <thread>

namespace fnd {

namespace {

// The thread id lets nested coordinations through: claims of the same thread do not conflict with
// each other.
struct Claim {
    std::thread::id thread;
    std::string path;
    bool writing = false;
};

// The mutex guards both the list and the observer. A list is used because its iterators stay valid
// while other threads add and remove their own claims.
struct Claims {
    std::mutex mutex;
    std::condition_variable released;
    std::list<Claim> active;
    std::function<void()> waitObserver;
};

Claims& claims() {
    static Claims shared;
    return shared;
}

// One item covers the other when they are the same or one lies below the other.
bool overlaps(const std::string& a, const std::string& b) {
    if (a.size() == b.size())
        return a == b;
    const std::string& shorter = a.size() < b.size() ? a : b;
    const std::string& longer = a.size() < b.size() ? b : a;
    // The root already ends in a slash, so the test below would look for a second one at index 1
    // and miss "/a".
    if (shorter == "/")
        return true;
    // The slash test keeps siblings apart: "/a/b" covers "/a/b/c", but not "/a/bc", where index 4
    // holds 'c'. The index is in range because the lengths differ here.
    return longer.compare(0, shorter.size(), shorter) == 0 && longer[shorter.size()] == '/';
}

std::optional<std::string> normalised(const std::string& path) {
    std::filesystem::path p(path.rfind("file://", 0) == 0 ? path.substr(7) : path);
    if (path.empty() || !p.is_absolute())
        return std::nullopt;
    std::string text = p.lexically_normal().string();
    // Without trailing slashes, "/a/" and "/a" compare as one item; the size test keeps the root
    // "/" from becoming empty.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

FileCoordinatorError invalid(const std::string& path) {
    return {FileCoordinator::kInvalidURLError, "The file \"" + path + "\" could not be accessed: not a file path.",
            "The location is not a file path."};
}

// Holds the claims of one coordination from construction to destruction.
class Hold {
public:
    // Takes all wanted claims in one step or none, so two coordinations naming the same pair in
    // opposite order cannot each end up with half. Claims from an enclosing coordination on this
    // thread stay held during the wait.
    explicit Hold(std::vector<Claim> wanted) {
        Claims& shared = claims();
        std::unique_lock lock(shared.mutex);
        bool told = false;
        while (conflicts_(shared, wanted)) {
            // Reported once per coordination, however often the wait is repeated. The mutex is
            // held during the call, so the observer must not coordinate files or replace itself.
            if (!told && shared.waitObserver)
                shared.waitObserver();
            told = true;
            shared.released.wait(lock);
        }
        for (auto& claim : wanted)
            mine_.push_back(shared.active.insert(shared.active.end(), std::move(claim)));
    }
    ~Hold() {
        Claims& shared = claims();
        {
            std::lock_guard lock(shared.mutex);
            // Erases exactly the entries this object inserted, so an outer claim on the same path
            // by the same thread survives.
            for (auto it : mine_)
                shared.active.erase(it);
        }
        // Wakes every waiter, since they may want different items and one release can free several
        // of them.
        shared.released.notify_all();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    static bool conflicts_(const Claims& shared, const std::vector<Claim>& wanted) {
        // A conflict needs different threads, at least one writer and overlapping paths; two
        // readers of "/a" pass together.
        for (const Claim& want : wanted)
            for (const Claim& held : shared.active)
                if (held.thread != want.thread && (held.writing || want.writing) && overlaps(held.path, want.path))
                    return true;
        return false;
    }
    std::vector<std::list<Claim>::iterator> mine_;
};

// Checks every path, then runs `body` with the normalised paths while holding them.
FileCoordinator::Error coordinate(const std::vector<std::pair<std::string, bool>>& items,
                                  const std::function<void(const std::vector<std::string>&)>& body) {
    std::vector<Claim> wanted;
    std::vector<std::string> paths;
    for (const auto& [path, writing] : items) {
        const auto p = normalised(path);
        if (!p)
            return invalid(path);
        paths.push_back(*p);
        wanted.push_back({std::this_thread::get_id(), *p, writing});
    }
    // Nothing is claimed until all paths have proved valid. The destructor also releases the
    // claims when the body throws.
    Hold hold(std::move(wanted));
    body(paths);
    return std::nullopt;
}

} // namespace

FileCoordinator::Error FileCoordinator::coordinateReading(const std::string& path, ReadingOptions,
                                                          const Accessor& accessor) {
    return coordinate({{path, false}}, [&](const std::vector<std::string>& p) { accessor(p[0]); });
}

FileCoordinator::Error FileCoordinator::coordinateWriting(const std::string& path, WritingOptions,
                                                          const Accessor& accessor) {
    return coordinate({{path, true}}, [&](const std::vector<std::string>& p) { accessor(p[0]); });
}

FileCoordinator::Error FileCoordinator::coordinateWriting(const std::string& first, WritingOptions,
                                                          const std::string& second, WritingOptions,
                                                          const PairAccessor& accessor) {
    return coordinate({{first, true}, {second, true}},
                      [&](const std::vector<std::string>& p) { accessor(p[0], p[1]); });
}

FileCoordinator::Error FileCoordinator::coordinateReadingWriting(const std::string& readPath, ReadingOptions,
                                                                 const std::string& writePath, WritingOptions,
                                                                 const PairAccessor& accessor) {
    return coordinate({{readPath, false}, {writePath, true}},
                      [&](const std::vector<std::string>& p) { accessor(p[0], p[1]); });
}

FileCoordinator::Error FileCoordinator::prepareForReadingItems(const std::vector<std::string>& readPaths,
                                                               ReadingOptions,
                                                               const std::vector<std::string>& writePaths,
                                                               WritingOptions, const std::function<void()>& accessor) {
    // A path may appear in both lists: it is claimed twice by one thread, which is no conflict,
    // and other threads then see it as being written.
    std::vector<std::pair<std::string, bool>> items;
    for (const auto& path : readPaths)
        items.emplace_back(path, false);
    for (const auto& path : writePaths)
        items.emplace_back(path, true);
    return coordinate(items, [&](const std::vector<std::string>&) { accessor(); });
}

void FileCoordinator::setWaitObserver(std::function<void()> observer) {
    std::lock_guard lock(claims().mutex);
    claims().waitObserver = std::move(observer);
}

} // namespace fnd
