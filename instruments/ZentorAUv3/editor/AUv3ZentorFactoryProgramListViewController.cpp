/*
 * Fills a scrolling two-column grid with one cell per program of the bank named by bankName_, and
 * reports taps to the delegate. The audio unit, bank name and image bundle have to be set before
 * reloadContents, which creates the cells in item order, so that a cell's index in cells_ is its
 * program number. Layout passes only move the existing cells, then mark the current program and
 * scroll to it. The processor is looked up afresh through a weak pointer on each use, and without
 * one the grid is empty.
 */
#include "AUv3ZentorFactoryProgramListViewController.h"

#include <algorithm>
#include <cmath>

#include "SXZentorCartridgeLibrary.h"
#include "plugin/SorvikAUv3.h"

void ZentorCartridgeGridView::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
    // The drag state and the position are read before the base class handles the end of the touch,
    // so nothing it resets can turn a drag into a tap.
    const bool tap = !isDragging() && !touches.empty();
    const cg::Point point = tap ? touches.front()->locationInView(this) : cg::Point{};
    ui::ScrollView::touchesEnded(touches, event);
    if (tap && onTap)
        onTap(point);
}

AUv3ProgramProcessor* AUv3ZentorFactoryProgramListViewController::getProcessor() const {
    const auto unit = audioUnit_.lock();
    // Each link of the chain may be missing, and a null result is what callers test for.
    SorvikAUv3DSPKernel* kernel = unit ? unit->getKernel() : nullptr;
    return kernel ? kernel->getProcessor() : nullptr;
}

size_t AUv3ZentorFactoryProgramListViewController::numberOfItems() const {
    const AUv3ProgramProcessor* processor = getProcessor();
    return processor ? processor->getController()->numPrograms(programBankNumber(bankName_)) : 0;
}

cg::Size AUv3ZentorFactoryProgramListViewController::itemSize() const {
    const double width = collectionView_ ? collectionView_->bounds().width() : 0;
    // The height follows the width at 3 to 8: a grid 320 wide gives cells of 160 by 120.
    // Truncation keeps cells on whole points, so an odd width leaves a strip at the right.
    return {std::trunc(width / 2), std::trunc(width * 0.375)};
}

void AUv3ZentorFactoryProgramListViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    {
        collectionView_ = std::make_shared<ZentorCartridgeGridView>(view()->bounds());
        collectionView_->setBackgroundColor(ui::Color::clearColor());
        collectionView_->onTap = [this](cg::Point point) {
            const cg::Size size = itemSize();
            // A zero size would divide by zero, and a negative coordinate can't be converted to
            // size_t.
            if (size.width <= 0 || size.height <= 0 || point.x < 0 || point.y < 0)
                return;
            // With cells of 160 by 120, a tap at (170, 250) is column 1, row 2, so item 5. The
            // column test rejects the strip right of the second column, which would otherwise
            // count as the next row's first item.
            const auto column = size_t(point.x / size.width), row = size_t(point.y / size.height);
            if (column < 2 && row * 2 + column < numberOfItems())
                selectItem(row * 2 + column);
        };
        view()->addSubview(collectionView_);
    }
}

void AUv3ZentorFactoryProgramListViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    reloadContents();
}

void AUv3ZentorFactoryProgramListViewController::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    if (!collectionView_)
        return;
    // The order matters: cell sizes come from the grid's width, and scrolling needs the cells' new
    // frames and the new content size.
    collectionView_->setFrame(view()->bounds());
    layoutCells_();
    updateSelection();
    const AUv3ProgramProcessor* processor = getProcessor();
    if (processor && programBankName(processor->getController()->getProgram().bank) == bankName_)
        updateScroll(processor->getController()->getProgram().program, true);
}

void AUv3ZentorFactoryProgramListViewController::configureCell_(AUv3ZentorFactoryProgramListViewCell& cell,
                                                               size_t item) const {
    const auto kind = SXZentorCartridgeLibrary::bankKindOf(programBankNumber(bankName_), item);
    const unsigned long cartridge =
        SXZentorCartridgeLibrary::getCartridgeIdFromPresetProgram(kind, SXZentorCartridgeLibrary::presetProgramOf(item));
    cell.setCartridgeImage(ui::Image::imageNamed(SXZentorCartridgeLibrary::get3dImageName(cartridge), imageBundle_));
    const AUv3ProgramProcessor* processor = getProcessor();
    // A name is asked for only in these three banks; with any other bank name the cell gets an
    // empty text, which also hides its tag.
    const bool known = bankName_ == "Factory" || bankName_ == "Factory2" || bankName_ == "User";
    cell.setProgramName(processor && known ? processor->getController()->getProgramName(
                                                 {static_cast<unsigned long>(item), programBankNumber(bankName_)})
                                           : std::string());
}

void AUv3ZentorFactoryProgramListViewController::reloadContents() {
    if (!collectionView_)
        return;
    // Clearing the list alone would leave the old cells in the grid under the new ones.
    for (const auto& cell : cells_)
        cell->removeFromSuperview();
    cells_.clear();
    for (size_t item = 0; item < numberOfItems(); ++item) {
        auto cell = std::make_shared<AUv3ZentorFactoryProgramListViewCell>(cg::Rect{});
        configureCell_(*cell, item);
        collectionView_->addSubview(cell);
        cells_.push_back(cell);
    }
    layoutCells_();
    updateSelection();
}

void AUv3ZentorFactoryProgramListViewController::layoutCells_() {
    // Item 5 goes to column 1, row 2. The row count rounds up, so five cells make three rows and
    // the last one can be scrolled to.
    const cg::Size size = itemSize();
    for (size_t item = 0; item < cells_.size(); ++item)
        cells_[item]->setFrame({size.width * double(item % 2), size.height * double(item / 2), size.width, size.height});
    if (collectionView_)
        collectionView_->setContentSize({size.width * 2, size.height * double((cells_.size() + 1) / 2)});
}

void AUv3ZentorFactoryProgramListViewController::updateSelection() {
    selected_.reset();
    const AUv3ProgramProcessor* processor = getProcessor();
    if (processor) {
        const velmar::pelk::MacroProgramIndex current = processor->getController()->getProgram();
        // The current program counts only if it belongs to this page's bank; otherwise no cell is
        // selected, and the loop below clears the earlier one.
        if (programBankName(current.bank) == bankName_ && current.program < numberOfItems())
            selected_ = current.program;
    }
    for (size_t item = 0; item < cells_.size(); ++item)
        cells_[item]->setSelected(selected_ && *selected_ == item);
}

void AUv3ZentorFactoryProgramListViewController::updateScroll(unsigned long item, bool animated) {
    if (!collectionView_ || item >= cells_.size())
        return;
    // The item's row at the top, as far as the content allows.
    const cg::Point top{0, cells_[item]->frame().minY()};
    const cg::Point low = collectionView_->minimumContentOffset(), high = collectionView_->maximumContentOffset();
    // The inner max keeps the clamp's bounds in order when the content is shorter than the view.
    // With offsets from 0 to 60, a row at 240 scrolls to 60.
    collectionView_->setContentOffset({low.x, std::clamp(top.y, low.y, std::max(low.y, high.y))}, animated);
}

void AUv3ZentorFactoryProgramListViewController::selectItem(size_t item) {
    if (!delegate_)
        return;
    // The index lives on the stack, so the pointer is good only during the call. The cell's
    // selection isn't changed here; it follows the processor's program in updateSelection.
    const velmar::pelk::MacroProgramIndex index{static_cast<unsigned long>(item), programBankNumber(bankName_)};
    delegate_->selectProgram(&index);
}
