// The drum machine's catalogue of factory drum sounds: below "<factory folder>/Xandel/PCM"
// each folder is a category, each folder of a category a sound holding a dry and an
// ambient ".wav" take. A take's identifier is the first eight bytes of the MD5 digest of
// its path relative to that root; identifiers resolve back to full paths, four retired
// ones through the category that took their newer takes. Built once, read-only afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plugin/SampleLibrary.h"

namespace velmar::pelk {

// A folder name without its leading digits and then its leading white space.
std::string XandelDisplayName(const std::string& folderName);
// The identifier of a take from its path below the root ("/<category>/<sound>/<file>").
uint64_t XandelSampleIdentifier(const std::string& relativePath);

class XandelListItem {
public:
    // Marks an identifier that is not computed yet.
    static constexpr uint64_t kNotComputed = 0x04B2008FD98C1DD4ull;

    XandelListItem(std::string name, std::string dryPath, std::string ambientPath)
        : dryPath_(std::move(dryPath)), ambientPath_(std::move(ambientPath)), name_(std::move(name)) {}

    // Computed on first use; concurrent first uses write the same value.
    uint64_t identifierOfDry();
    uint64_t identifierOfAmb();
    const std::string& dryPath() const { return dryPath_; }
    const std::string& ambientPath() const { return ambientPath_; }
    const std::string& name() const { return name_; }

private:
    uint64_t dryIdentifier_ = kNotComputed;
    uint64_t ambientIdentifier_ = kNotComputed;
    std::string dryPath_;
    std::string ambientPath_;
    std::string name_;
};

class XandelSampleList {
public:
    XandelSampleList(std::string name, std::string root, std::string folder);

    int numberOfItems() const { return int(items_.size()); }
    XandelListItem* getListItem(int index);
    // The full path of the take with this identifier (dry tested first), or empty text.
    std::string getSamplePath(uint64_t identifier);
    const std::string& name() const { return name_; }

private:
    std::string name_;
    std::string root_;
    std::string folder_;
    std::vector<XandelListItem> items_;
};

class XandelSampleListManager {
public:
    // Builds the categories from `root` (the factory folder's "Xandel/PCM" when empty).
    void refresh(const std::string& root = {});
    void import(const std::string& root = {});
    int numberOfCategories() const { return int(lists_.size()); }
    XandelSampleList* getListByCategory(int index);

private:
    std::vector<std::unique_ptr<XandelSampleList>> lists_;
};

class XandelSampleLibrary : public SampleLibrary {
public:
    // Rebuilds the catalogue from the factory folder; the name is not used.
    bool import(const std::string& instrument) override;
    // Rebuilds the catalogue from another root (tests, tools).
    void importFrom(const std::string& root) { manager_.import(root); }

    int numberOfSamples() override;
    int numberOfSamples(int category) override;
    int numberOfSampleCategories() override { return manager_.numberOfCategories(); }
    std::string getSampleName(int) override { return {}; }
    int getSampleCategory(int index) override { return index; }
    int getSampleNumber(int index) override { return index; }
    int getIndexForSample(int sample) override { return sample; }
    std::string getSampleInfo(int, int) override { return {}; }

    std::string getCategoryName(int category);
    XandelSampleList* getListByCategory(int category) { return manager_.getListByCategory(category); }
    std::string getSamplePath(uint64_t identifier);
    static bool hasAltanativeIdentity(uint64_t identifier, const std::string& category,
                                      uint64_t& alternative);

private:
    XandelSampleListManager manager_;
};

} // namespace velmar::pelk
