#pragma once

// The pad sample browser: a table of an instrument's factory samples grouped into fixed
// categories, for one target part. Choosing a row writes that sample's 64-bit identifier
// into the part's sample parameter (part x stride) and tells the delegate which category
// and row were chosen. A sample joins every category whose key its path matches; samples
// matching none are not listed. Each pad instrument builds it with its own settings.
// Main thread only; the audio unit is held weakly.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audiounit/AudioUnit.h"
#include "plugin/SorvikAUv3DSPKernel.h"
#include "ui/Color.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

namespace velmar::pelk {
class CorvoSampleLibrary;
class SampleList;
} // namespace velmar::pelk

// One listed sample: its display name (the file name without its extension), and the
// identifier and path copied from the catalogue, so a refreshed catalogue leaves it intact.
struct PadSampleItem {
    std::string name;
    uint64_t identifier = 0;
    std::string path;
};

struct PadSampleCategory {
    std::string name;       // shown as the section header
    std::string key;        // what a sample's path must contain, or begin with
    std::string indexTitle; // in the section index
};

struct PadSampleBrowserSettings {
    enum class Match { Anywhere, Prefix };
    std::vector<PadSampleCategory> categories;
    Match match = Match::Anywhere;
    int parameterStride = 13;
    // The name of a position that holds no sample.
    std::string missingName;
    std::string cellIdentifier;
    ui::Color selectedCellColor;
    // The index is left out while no part is targeted.
    bool indexNeedsTarget = true;
};

class PadSampleBrowserDelegate {
public:
    virtual ~PadSampleBrowserDelegate() = default;
    virtual void settedSample(size_t category, size_t row) = 0;
};

class PadSampleBrowserViewController : public ui::ViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate {
public:
    using Processor = SorvikAUv3DSPKernel::Processor;

    static constexpr double kHeaderHeight = 28;
    static constexpr double kRowHeight = 38;

    PadSampleBrowserViewController(const std::shared_ptr<au::AudioUnit>& audioUnit,
                                   PadSampleBrowserSettings settings);
    ~PadSampleBrowserViewController() override;

    std::shared_ptr<au::AudioUnit> audioUnit() const { return audioUnit_.lock(); }
    void setAudioUnit(const std::shared_ptr<au::AudioUnit>& audioUnit) { audioUnit_ = audioUnit; }
    // Not owned; the panel that sets itself clears nothing, so it is held weakly.
    void setSettedDelegate(std::weak_ptr<PadSampleBrowserDelegate> delegate) { settedDelegate_ = std::move(delegate); }

    int targetPart() const { return targetPart_; }
    // Retargets the browser and moves the selection to the part's sample.
    void setTargetPart(int part);

    // The identifier part x stride holds; 0 without a processor.
    uint64_t getCurrentAudioSample(int part) const;
    uint64_t getUInt64MacroParameter(int index) const;
    // Where the part's sample is listed, (0, 0) when it is not.
    size_t getCurrentCategory(int part) const;
    size_t getCurrentSample(int part) const;
    // Gives the part the sample at (category, row); nothing when there is none.
    void setCurrentSample(int part, size_t category, size_t row);
    void setCurrentAudioSample(int part, uint64_t identifier);
    void setUInt64MacroParameter(int index, uint64_t identifier);

    size_t numCategories() const { return settings_.categories.size(); }
    size_t numCategorySamples(size_t category) const;
    std::string getCategoryName(size_t category) const;
    // Null outside the table.
    const PadSampleItem* getSample(size_t row, size_t category) const;
    std::string getSampleName(size_t category, size_t row) const;

    void selectCellAnimated(bool animated);
    // A row chosen by the user.
    void sampleDidsSelect(size_t category, size_t row);

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const PadSampleBrowserSettings& settings() const { return settings_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    size_t numberOfSectionsInTableView(ui::TableView& table) override;
    size_t numberOfRowsInSection(ui::TableView& table, size_t section) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& table, size_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    bool canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return false; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView& table) override;

    SorvikAUv3DSPKernel* getKernel() const;
    Processor* getProcessor() const;
    velmar::pelk::CorvoSampleLibrary* getLibrary() const;

protected:
    // Builds the categories from the factory list; run once, at construction.
    void setupSampleDictionary();

private:
    bool matches_(const std::string& path, const std::string& key) const;
    std::optional<std::pair<size_t, size_t>> positionOf_(uint64_t identifier) const;

    std::weak_ptr<au::AudioUnit> audioUnit_;
    PadSampleBrowserSettings settings_;
    int targetPart_ = -1;
    bool doFirst_ = true;
    std::vector<std::vector<PadSampleItem>> samples_;
    std::weak_ptr<PadSampleBrowserDelegate> settedDelegate_;
    std::shared_ptr<ui::TableView> tableView_;
};
