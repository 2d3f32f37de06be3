#pragma once

// The Glenth program list: the programs of one category, numbered by their place in
// their bank. Categories 1 to 6 (Key, Strings, Brass, BL, Synth, Misc) gather the
// factory programs whose names start with the category's mark ("Key:", "Str:", "Brs:",
// "BL:", "Syn:", "Mis:"), so the list follows the bank the instrument ships (its
// programs carry the marks in that order) rather than fixed index ranges; category 0
// lists the whole factory bank and category 7 the user bank. Selecting a row sends a
// program change into the engine's MIDI input; only user rows can be swiped away.

#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "plugin/MacroProgramIndex.h"
#include "plugin/SorvikAUv3DSPKernel.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

class AUv3GlenthProgramViewController : public ui::ViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate {
public:
    using Processor = SorvikAUv3DSPKernel::Processor;

    enum Category : int { kAll = 0, kKey, kStrings, kBrass, kBL, kSynth, kMisc, kUser, kCategoryCount };
    static constexpr unsigned long kUserBank = 2;

    // The category's name and the mark its factory programs' names start with ("" for
    // All and User).
    static const char* categoryName(int category);
    static const char* categoryMark(int category);

    explicit AUv3GlenthProgramViewController(ui::TableViewStyle style = ui::TableViewStyle::Plain);
    ~AUv3GlenthProgramViewController() override;

    // Not owned: the kernel's plug-in outlives the editor that holds this list.
    Processor* processor() const { return processor_; }
    void setProcessor(Processor* processor) { processor_ = processor; }
    int category() const { return category_; }
    // Changes the bank with the category ("User" for 7, "Factory" otherwise) and reloads.
    void setCategory(int category);
    double cellHeight() const { return cellHeight_; }
    void setCellHeight(double height);
    double fontSize() const { return fontSize_; }
    void setFontSize(double size);
    const std::string& bank() const { return bank_; }

    // Loads the view when needed.
    ui::TableView& tableView();

    // The bank behind a name: "User" is bank 2; "Factory" the bank the factory programs
    // are in (the factory file's bank 1, or bank 0 when that holds none).
    unsigned long bankNumber(const std::string& bank) const;
    std::string getCurrentProgramBank() const;
    unsigned long getCurrentIndex() const;
    unsigned long numProgramsbank(const std::string& bank) const;
    velmar::pelk::MacroProgramIndex getMacroProgramIndex(unsigned long index, const std::string& bank) const;
    std::string getProgramName(unsigned long index, const std::string& bank) const;
    // Row to program index and back; a program outside the category gives -1.
    unsigned long indexForProgram(size_t row) const;
    long rowNumberinCurrentCategory(unsigned long index) const;
    size_t numberOfRows() const;
    void scrollToProgramIfVisible(unsigned long index);
    // Sends the program change; false when the MIDI ring is full and it was dropped.
    bool loadProgram(unsigned long index, const std::string& bank);
    void removeProgram(size_t row, const std::string& bank);
    bool itemRemoved(const ui::IndexPath& path);
    // Asked after a deletion, so the user bank file keeps what the list shows.
    void setDeletionHandler(std::function<void()> handler) { deletionHandler_ = std::move(handler); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    size_t numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    size_t numberOfRowsInSection(ui::TableView& table, size_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    bool canEditRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return cellHeight_; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
    // The program indexes the category lists, read again from the bank's names.
    void collectPrograms_();
    void reload_();

    Processor* processor_ = nullptr;
    int category_ = kAll;
    double cellHeight_ = 25.0;
    double fontSize_ = 12.0;
    std::string bank_ = "Factory";
    std::vector<unsigned long> programs_;
    ui::TableViewStyle style_;
    std::shared_ptr<ui::TableView> table_;
    std::function<void()> deletionHandler_;
};
