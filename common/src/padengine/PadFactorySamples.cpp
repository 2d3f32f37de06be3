#include "padengine/PadFactorySamples.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

#include "foundation/Bundle.h"
#include "foundation/MD5.h"
#include "foundation/RegularFile.h"
#include "plugin/LoadProblems.h"
#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikPath.h"

namespace velmar::sorvik::plugin::corvo {

namespace fs = std::filesystem;

namespace {

// Whether the copy at `path` holds exactly the bytes of `bundled`; a copy that is no regular
// file, or cannot be read, does not.
bool sameBytes(const std::string& bundled, const std::string& path) {
    const auto a = fnd::RegularFile::open(bundled);
    const auto b = fnd::RegularFile::open(path);
    if (!a || !b || a->size() != b->size())
        return false;
    // Compared a piece at a time: pieces this small come and go inside the heap, where larger
    // ones would leave an instance's start with megabytes resident that it never uses again.
    std::vector<uint8_t> x(size_t(1) << 16), y(x.size());
    for (uint64_t at = 0; at < a->size(); at += x.size()) {
        const size_t length = size_t(std::min<uint64_t>(x.size(), a->size() - at));
        if (a->readAt(at, x.data(), length) != length || b->readAt(at, y.data(), length) != length ||
            std::memcmp(x.data(), y.data(), length) != 0)
            return false;
    }
    return true;
}

// Factory samples are sample sets, never larger than this.
constexpr uint64_t kLargestFactorySample = uint64_t(1) << 30;

// The digests a folder's list names, read once a process for each folder; empty when the
// folder has no list (its files are then compared byte for byte), and a reason when the list
// cannot be read.
struct FolderDigests {
    std::map<std::string, std::string> digests;
    std::string error;
};

const FolderDigests& digestsOf(const fs::path& folder) {
    static std::mutex mutex;
    static std::map<std::string, FolderDigests> lists;
    const std::lock_guard lock(mutex);
    const fs::path list = folder / fnd::kDigestListName;
    const auto found = lists.find(list.string());
    if (found != lists.end())
        return found->second;
    FolderDigests& entry = lists[list.string()];
    std::error_code ignored;
    if (fs::exists(fs::symlink_status(list, ignored)))
        fnd::readDigestList(list.string(), entry.digests, entry.error);
    return entry;
}

// Whether the bundle's file at `path` holds the bytes its digest names; worked out once a process
// for each file (the bundle does not change under a running extension, and its files are large).
bool bundleFileMatches(const fs::path& path, const std::string& digest) {
    static std::mutex mutex;
    static std::map<std::string, bool> checked;
    const std::lock_guard lock(mutex);
    const auto found = checked.find(path.string());
    if (found != checked.end())
        return found->second;
    return checked[path.string()] = fnd::md5HexOfFile(path.string(), kLargestFactorySample) == digest;
}

} // namespace

void installPadFactorySamples(const std::string& instrument, const std::string& resources,
                              const std::string& factoryFolder) {
    if (instrument.empty() || resources.empty() || factoryFolder.empty())
        return;
    const fs::path source = fs::path(resources) / kFactorySampleFolder / instrument;
    const fs::path target = fs::path(factoryFolder) / instrument;
    std::error_code error;
    if (!fs::is_directory(source, error))
        return;
    for (fs::recursive_directory_iterator it(source, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file())
            continue;
        const fs::path to = target / fs::relative(it->path(), source);
        const std::string name = it->path().filename().string();
        if (name == fnd::kDigestListName)
            continue;
        // A copy already there stays only while it holds the bundle's bytes (those its
        // generator's digest names, where the folder has a list); one that was damaged (or is
        // a folder, FIFO or device) is replaced, with a line saying so.
        std::error_code ignored;
        const bool present = fs::exists(fs::symlink_status(to, ignored));
        const FolderDigests& list = digestsOf(it->path().parent_path());
        const auto digest = list.digests.find(name);
        if (!list.error.empty()) {
            LoadProblems::reportAndPrint(instrument + ": " + list.error);
            continue;
        }
        if (digest != list.digests.end()) {
            if (present && fnd::md5HexOfFile(to.string(), kLargestFactorySample) == digest->second)
                continue;
            // A damaged file in the bundle itself is never installed: without an intact copy in
            // place the instrument cannot sound as it should.
            if (!bundleFileMatches(it->path(), digest->second)) {
                LoadProblems::reportAndPrint(instrument + ": the factory sample " + it->path().string() +
                                             " is damaged (its bytes do not match its digest in " +
                                             (it->path().parent_path() / fnd::kDigestListName).string() +
                                             "), and " + to.string() + " holds no intact copy");
                continue;
            }
        } else if (present && sameBytes(it->path().string(), to.string())) {
            continue;
        }
        if (present)
            std::fprintf(stderr, "%s: the factory sample %s differs from the bundle's; it is restored\n",
                         instrument.c_str(), to.string().c_str());
        fs::create_directories(to.parent_path(), ignored);
        // Written under a name of this process's own, then renamed into place: an instance
        // starting meanwhile in another process reads the old file or the whole new one,
        // never a part.
        const fs::path part =
            to.parent_path() / ("." + to.filename().string() + "." + std::to_string(::getpid()) + ".part");
        fs::remove(part, ignored);
        if (present && !fs::is_regular_file(fs::symlink_status(to, ignored)))
            fs::remove_all(to, ignored);
        bool installed = SorvikPath::Utility::DuplicateFile(it->path().string(), part.string());
        if (installed) {
            fs::rename(part, to, ignored);
            installed = !ignored;
        }
        if (!installed) {
            fs::remove(part, ignored);
            std::fprintf(stderr, "%s: cannot install the factory sample %s\n", instrument.c_str(),
                         to.string().c_str());
        }
    }
}

void installBundledFactorySamples(const std::string& instrument) {
    installPadFactorySamples(instrument, fnd::Bundle::main().resourcePath(),
                             SorvikPath::GetDirectoryForKey(nsSorvikDirectory_FactorySample));
}

} // namespace velmar::sorvik::plugin::corvo
