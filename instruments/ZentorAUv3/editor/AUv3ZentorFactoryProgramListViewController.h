#pragma once

// A factory bank's page of the Zentor program browser: its programs as a grid of
// cartridges, two to a row, each with the bank's cartridge picture, title and category.
// A tap chooses the program; the current program's cartridge is selected and scrolled to.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AUv3ZentorFactoryProgramListViewCell.h"
#include "foundation/Bundle.h"
#include "plugin/MacroProgramIndex.h"
#include "ui/AUv3ProgramFile.h"
#include "ui/AUv3ProgramListViewController.h"
#include "ui/ScrollView.h"
#include "ui/ViewController.h"

class SorvikAUv3;

// The cartridges' scrolling area: a tap that does not drag reports the item under it.
class ZentorCartridgeGridView : public ui::ScrollView {
public:
    using ScrollView::ScrollView;
    std::function<void(cg::Point contentPoint)> onTap;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
};

class AUv3ZentorFactoryProgramListViewController : public ui::ViewController {
public:
    void setAudioUnit(std::weak_ptr<SorvikAUv3> audioUnit) { audioUnit_ = std::move(audioUnit); }
    // Not owned: the browser owns its pages.
    void setDelegate(AUv3ProgramListViewControllerDelegate* delegate) { delegate_ = delegate; }
    const std::string& bankName() const { return bankName_; }
    void setBankName(std::string name) { bankName_ = std::move(name); }
    void setImageBundle(const fnd::Bundle* bundle) { imageBundle_ = bundle; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    // The cells laid out in the grid, one per program of the bank.
    void reloadContents();
    void updateSelection();
    void updateScroll(unsigned long item, bool animated);
    // What a tap on item `item` does.
    void selectItem(size_t item);

    size_t numberOfItems() const;
    cg::Size itemSize() const;
    const std::shared_ptr<ZentorCartridgeGridView>& collectionView() const { return collectionView_; }
    const std::vector<std::shared_ptr<AUv3ZentorFactoryProgramListViewCell>>& cells() const { return cells_; }
    std::optional<size_t> selectedItem() const { return selected_; }

private:
    AUv3ProgramProcessor* getProcessor() const;
    void configureCell_(AUv3ZentorFactoryProgramListViewCell& cell, size_t item) const;
    void layoutCells_();

    std::weak_ptr<SorvikAUv3> audioUnit_;
    AUv3ProgramListViewControllerDelegate* delegate_ = nullptr;
    std::string bankName_;
    const fnd::Bundle* imageBundle_ = nullptr;
    std::shared_ptr<ZentorCartridgeGridView> collectionView_;
    std::vector<std::shared_ptr<AUv3ZentorFactoryProgramListViewCell>> cells_;
    std::optional<size_t> selected_;
};
