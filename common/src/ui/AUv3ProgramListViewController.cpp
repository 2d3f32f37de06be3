/*
 * Fills a table with the programs of one bank and keeps its selected row in step with the program
 * the processor is playing. The bank name decides everything shown: it is turned into a bank
 * number for the row count and for each index passed to the delegate. Names, loading and deletion
 * go through the delegate, while counts and the current program are read from the processor
 * through a weak reference to the audio unit. After the bank changes, the table has to be reloaded
 * before the selection is updated.
 */
#include "ui/AUv3ProgramListViewController.h"

#include <cstdio>

#include "graphics/Transaction.h"
#include "plugin/SorvikAUv3.h"

AUv3ProgramListViewController::AUv3ProgramListViewController(ui::TableViewStyle style) : style_(style) {}

// The table is shared and may live on, so its plain pointers back to this list are cleared.
AUv3ProgramListViewController::~AUv3ProgramListViewController() {
    if (table_) {
        table_->setDataSource(nullptr);
        table_->setDelegate(nullptr);
    }
}

// Loading first is what makes the dereference valid, since table_ is empty until loadView has run.
ui::TableView& AUv3ProgramListViewController::tableView() {
    loadViewIfNeeded();
    return *table_;
}

void AUv3ProgramListViewController::loadView() {
    table_ = std::make_shared<ui::TableView>(style_);
    table_->setDataSource(this);
    table_->setDelegate(this);
    setView(table_);
}

void AUv3ProgramListViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    followCurrentProgram();
}

void AUv3ProgramListViewController::followCurrentProgram() {
    tableView().reloadData(); // the bank may have changed while another tab was showing
    updateSelection();
    // The current index counts within its own bank, so scrolling to it makes sense only when this
    // list shows that bank.
    if (bankName_ == getCurrentProgramBankName())
        updateScroll(getCurrentProgramIndex());
}

void AUv3ProgramListViewController::reloadContents() {
    tableView().reloadData();
}

// Marks the current program, or removes the mark when it lies in another bank or there is no
// processor. The index is checked against both the bank and the table, as the table's row count
// can lag behind the bank until it is reloaded.
void AUv3ProgramListViewController::updateSelection() {
    ui::TableView& table = tableView();
    const std::string current = getCurrentProgramBankName();
    const unsigned long index = getCurrentProgramIndex();
    if (!bankName_.empty() && !current.empty() && bankName_ == current &&
        index < getNumberOfProgramsInBank(bankName_) && index < table.numberOfRowsInSection(0)) {
        // Selects without scrolling; followCurrentProgram scrolls as a separate step, so an update
        // after a deletion does not move the list.
        table.selectRowAtIndexPath(ui::IndexPath::forRow(index, 0), false, ui::TableViewScrollPosition::None);
        return;
    }
    if (const auto selected = table.indexPathForSelectedRow())
        table.deselectRowAtIndexPath(*selected, false);
}

void AUv3ProgramListViewController::updateScroll(unsigned long index) {
    ui::TableView& table = tableView();
    if (index < table.numberOfRowsInSection(0))
        table.scrollToRowAtIndexPath(ui::IndexPath::forRow(index, 0), ui::TableViewScrollPosition::Top, true);
}

AUv3ProgramProcessor* AUv3ProgramListViewController::getProcessor() const {
    const std::shared_ptr<SorvikAUv3> unit = audioUnit_.lock();
    return unit ? unit->getKernel()->getProcessor() : nullptr;
}

std::string AUv3ProgramListViewController::getCurrentProgramBankName() const {
    const AUv3ProgramProcessor* processor = getProcessor();
    return processor ? programBankName(processor->getController()->getProgram().bank) : std::string();
}

unsigned long AUv3ProgramListViewController::getCurrentProgramIndex() const {
    const AUv3ProgramProcessor* processor = getProcessor();
    return processor ? processor->getController()->getProgram().program : 0;
}

unsigned long AUv3ProgramListViewController::getNumberOfProgramsInBank(const std::string& bankName) const {
    const AUv3ProgramProcessor* processor = getProcessor();
    return processor ? processor->getController()->numPrograms(programBankNumber(bankName)) : 0;
}

size_t AUv3ProgramListViewController::numberOfRowsInSection(ui::TableView&, size_t) {
    return getNumberOfProgramsInBank(bankName_);
}

std::shared_ptr<ui::TableViewCell> AUv3ProgramListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& path) {
    std::shared_ptr<ui::TableViewCell> cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
        // Digits of one width keep the numbers aligned; the fallback font's digits already are.
        cell->textLabel()->setFont(ui::Font::systemFontOfSize(cell->textLabel()->font().pointSize()));
    }
    // Program first, then bank. Rows count from 0 like the programs do; only the printed number
    // starts at 1.
    const velmar::pelk::MacroProgramIndex index{static_cast<unsigned long>(path.row), programBankNumber(bankName_)};
    const std::string name = delegate_ ? delegate_->retrieveProgramNameForDisplay(&index) : std::string();
    char number[32];
    // Row 0 reads "001 : " and row 41 "042 : ". Three digits are a minimum, so row 999 reads "1000
    // : "; the buffer has room for any int.
    std::snprintf(number, sizeof number, "%03d : ", int(path.row + 1));
    cell->textLabel()->setText(number + name);
    return cell;
}

bool AUv3ProgramListViewController::canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return bankName_ == "User";
}

void AUv3ProgramListViewController::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                                                       const ui::IndexPath& path) {
    if (style != ui::TableViewCellEditingStyle::Delete)
        return;
    // Blocks taps until the row has faded out, since a tap during the animation could hit a row
    // whose program has already moved up. The completion block turns input on again.
    table.setUserInteractionEnabled(false);
    ca::Transaction::begin();
    // The block runs after the animation, when the browser may be closed, so it holds the list
    // weakly.
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    ca::Transaction::setCompletionBlock([weakSelf] {
        auto self = std::static_pointer_cast<AUv3ProgramListViewController>(weakSelf.lock());
        if (!self)
            return;
        self->tableView().setUserInteractionEnabled(true);
        // Rows below the deleted one still carry their old numbers: after "004" goes, the next
        // still reads "005" until this reload. The selection follows, because the reload must not
        // decide which row is marked.
        self->reloadContents();
        self->updateSelection();
    });
    table.beginUpdates();
    const velmar::pelk::MacroProgramIndex index{static_cast<unsigned long>(path.row), programBankNumber(bankName_)};
    // The program must leave the bank before the row leaves the table, so that
    // numberOfRowsInSection already answers with the lower count when the table asks.
    if (delegate_)
        delegate_->removeProgram(&index);
    table.deleteRowsAtIndexPaths({path}, ui::TableViewRowAnimation::Fade);
    table.endUpdates();
    ca::Transaction::commit();
}

// The index is a local variable passed by pointer, so the delegate has to copy it if it needs it
// after the call.
void AUv3ProgramListViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    const velmar::pelk::MacroProgramIndex index{static_cast<unsigned long>(path.row), programBankNumber(bankName_)};
    if (delegate_)
        delegate_->selectProgram(&index);
}
