// One tab of the program browser: the numbered list of one bank's programs. Taps and
// deletions go to the delegate (the browser); only the user bank's rows can be swiped
// away.
#pragma once

#include <memory>
#include <string>

#include "plugin/MacroProgramIndex.h"
#include "ui/AUv3ProgramFile.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

class SorvikAUv3;

class AUv3ProgramListViewControllerDelegate {
public:
    virtual ~AUv3ProgramListViewControllerDelegate() = default;
    virtual void selectProgram(const velmar::pelk::MacroProgramIndex* index) = 0;
    virtual void removeProgram(const velmar::pelk::MacroProgramIndex* index) = 0;
    virtual std::string retrieveProgramNameForDisplay(const velmar::pelk::MacroProgramIndex* index) = 0;
};

class AUv3ProgramListViewController : public ui::ViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "SVProgramListViewCell";

    explicit AUv3ProgramListViewController(ui::TableViewStyle style = ui::TableViewStyle::Plain);
    ~AUv3ProgramListViewController() override;

    void setAudioUnit(std::weak_ptr<SorvikAUv3> audioUnit) { audioUnit_ = std::move(audioUnit); }
    // Not owned: the browser owns its lists.
    void setDelegate(AUv3ProgramListViewControllerDelegate* delegate) { delegate_ = delegate; }
    AUv3ProgramListViewControllerDelegate* delegate() const { return delegate_; }
    const std::string& bankName() const { return bankName_; }
    void setBankName(std::string name) { bankName_ = std::move(name); }

    ui::TableView& tableView();

    void loadView() override;
    void viewWillAppear(bool animated) override;

    // What showing the list does: reload, select the current program's row when it is
    // in this bank and scroll it to the top.
    void followCurrentProgram();
    void reloadContents();
    void updateSelection();
    void updateScroll(unsigned long index);

    AUv3ProgramProcessor* getProcessor() const;
    std::string getCurrentProgramBankName() const;
    unsigned long getCurrentProgramIndex() const;
    unsigned long getNumberOfProgramsInBank(const std::string& bankName) const;

    size_t numberOfRowsInSection(ui::TableView& table, size_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    bool canEditRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
    std::weak_ptr<SorvikAUv3> audioUnit_;
    AUv3ProgramListViewControllerDelegate* delegate_ = nullptr;
    std::string bankName_;
    ui::TableViewStyle style_ = ui::TableViewStyle::Plain;
    std::shared_ptr<ui::TableView> table_;
};
