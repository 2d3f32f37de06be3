/*
 * Scans a folder tree into categories of paired takes, then answers counts, names and identifier
 * lookups from memory. An import drops the old lists and refresh makes one list per category
 * folder, whose constructor does the disk scan for its sounds. Lookups walk lists and items in
 * order, hashing a take's path when its identifier is first needed. Rebuilding frees the previous
 * lists, so list and item pointers obtained earlier must not be used after an import.
 */
#include "samples/XandelSampleLibrary.h"

#include <cctype>
#include <cstring>

#include "foundation/MD5.h"
#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikPath.h"

namespace velmar::pelk {

namespace Path = SorvikPath::Utility;

// "01 Kick" gives "Kick", and so does "808 Kick"; a name of digits alone gives empty text. The
// casts keep bytes above 127 from reaching the ctype calls as negative values, which would be
// undefined.
std::string XandelDisplayName(const std::string& folderName) {
    size_t i = 0;
    while (i < folderName.size() && std::isdigit(static_cast<unsigned char>(folderName[i])))
        ++i;
    while (i < folderName.size() && std::isspace(static_cast<unsigned char>(folderName[i])))
        ++i;
    return folderName.substr(i);
}

uint64_t XandelSampleIdentifier(const std::string& relativePath) {
    const fnd::MD5Digest digest = fnd::md5(relativePath);
    uint64_t identifier = 0;
    // Copies the bytes in memory order, so the number depends on the machine's byte order: on a
    // little-endian one the first digest byte is the lowest.
    std::memcpy(&identifier, digest.data(), sizeof identifier);
    return identifier;
}

uint64_t XandelListItem::identifierOfDry() {
    // A path whose hash happened to equal the marker would just be hashed again on each call, with
    // the same result.
    if (dryIdentifier_ == kNotComputed)
        dryIdentifier_ = XandelSampleIdentifier(dryPath_);
    return dryIdentifier_;
}

uint64_t XandelListItem::identifierOfAmb() {
    if (ambientIdentifier_ == kNotComputed)
        ambientIdentifier_ = XandelSampleIdentifier(ambientPath_);
    return ambientIdentifier_;
}

XandelSampleList::XandelSampleList(std::string name, std::string root, std::string folder)
    : name_(std::move(name)), root_(std::move(root)), folder_(std::move(folder)) {
    for (const std::string& entry : Path::GetDirectoryContents(folder_)) {
        const std::string sound = Path::Join(folder_, entry);
        std::string dry, ambient;
        for (const std::string& subpath : Path::GetDirectorySubpaths(sound)) {
            // The extension must be lower case: a take ending in ".WAV" is passed over.
            if (Path::GetPathExtension(subpath) != "wav")
                continue;
            // The first match in listing order wins for each take. The search covers the whole
            // subpath, case-sensitively, and a file whose subpath holds both words fills both
            // roles.
            if (ambient.empty() && subpath.find("Amb") != std::string::npos)
                ambient = Path::Join(sound, subpath);
            if (dry.empty() && subpath.find("Dry") != std::string::npos)
                dry = Path::Join(sound, subpath);
            if (!dry.empty() && !ambient.empty())
                break;
        }
        // A sound needs both takes; with one missing it gets no item, so item indices count
        // complete sounds and not folders.
        if (dry.empty() || ambient.empty())
            continue;
        // Cutting off the root's length is only right because refresh builds the folder by joining
        // onto that same root. What remains is the text that gets hashed, so a change to its form
        // would change the identifiers.
        items_.emplace_back(XandelDisplayName(entry), dry.substr(root_.size()), ambient.substr(root_.size()));
    }
}

XandelListItem* XandelSampleList::getListItem(int index) {
    return index >= 0 && index < numberOfItems() ? &items_[size_t(index)] : nullptr;
}

std::string XandelSampleList::getSamplePath(uint64_t identifier) {
    for (XandelListItem& item : items_) {
        // Not const, because asking an item for its identifier may store it there.
        if (item.identifierOfDry() == identifier)
            return root_ + item.dryPath();
        if (item.identifierOfAmb() == identifier)
            return root_ + item.ambientPath();
    }
    return {};
}

void XandelSampleListManager::refresh(const std::string& root) {
    const std::string folder =
        root.empty() ? Path::Join(Path::Join(SorvikPath::GetDirectoryForKey(nsSorvikDirectory_FactorySample),
                                             "Xandel"),
                                  "PCM")
                     : root;
    // Appends without clearing, so a second call on its own would list the categories twice;
    // import clears first. Plain files beside the category folders are skipped.
    for (const std::string& entry : Path::GetDirectoryContents(folder)) {
        const std::string path = Path::Join(folder, entry);
        bool directory = false;
        if (!Path::FileExistsAtPath(path, directory) || !directory)
            continue;
        lists_.push_back(std::make_unique<XandelSampleList>(XandelDisplayName(entry), folder, path));
    }
}

void XandelSampleListManager::import(const std::string& root) {
    lists_.clear();
    refresh(root);
}

XandelSampleList* XandelSampleListManager::getListByCategory(int index) {
    return index >= 0 && index < numberOfCategories() ? lists_[size_t(index)].get() : nullptr;
}

// The result is true whatever the scan found; an empty catalogue shows in the counts.
bool XandelSampleLibrary::import(const std::string&) {
    manager_.import();
    return true;
}

int XandelSampleLibrary::numberOfSamples() {
    int count = 0;
    for (int c = 0; c < manager_.numberOfCategories(); ++c)
        count += manager_.getListByCategory(c)->numberOfItems();
    return count;
}

int XandelSampleLibrary::numberOfSamples(int category) {
    XandelSampleList* list = manager_.getListByCategory(category);
    return list ? list->numberOfItems() : 0;
}

std::string XandelSampleLibrary::getCategoryName(int category) {
    XandelSampleList* list = manager_.getListByCategory(category);
    return list ? list->name() : std::string();
}

// The first category that knows the identifier wins. Before moving on to the next one, each
// category is also asked for the identifier's replacement, which is looked up in that same
// category only.
std::string XandelSampleLibrary::getSamplePath(uint64_t identifier) {
    for (int c = 0; c < manager_.numberOfCategories(); ++c) {
        XandelSampleList* list = manager_.getListByCategory(c);
        std::string path = list->getSamplePath(identifier);
        if (!path.empty())
            return path;
        uint64_t alternative = 0;
        if (hasAltanativeIdentity(identifier, list->name(), alternative)) {
            path = list->getSamplePath(alternative);
            if (!path.empty())
                return path;
        }
    }
    return {};
}

// Leaves the output untouched when it returns false.
bool XandelSampleLibrary::hasAltanativeIdentity(uint64_t identifier, const std::string& category,
                                                uint64_t& alternative) {
    struct Alternative {
        uint64_t identifier;
        const char* category;
        uint64_t alternative;
    };
    static constexpr Alternative kAlternatives[] = {
        {0x595dc3908a5ae887ull, "Cymbal", 0x877cf36e132db420ull},
        {0x82ad588fb51ede85ull, "Cymbal", 0x1696f0229ec86febull},
        {0x6faa084d30f55f05ull, "PERCS", 0x65ba309f58ff9bb4ull},
        {0x71f0b13d715c2db3ull, "PERCS", 0x4d3a5111db691330ull},
    };
    for (const Alternative& a : kAlternatives) {
        // Both parts must match. The category is the display name, so a folder "03 Cymbal"
        // qualifies as "Cymbal", while "Percs" does not match "PERCS".
        if (a.identifier == identifier && category == a.category) {
            alternative = a.alternative;
            return true;
        }
    }
    return false;
}

} // namespace velmar::pelk
