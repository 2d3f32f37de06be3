/*
 * Shows the programs of one category as a table and turns taps and swipes into program changes and
 * deletions. setCategory picks the bank and the name mark; when the table asks for its row count,
 * collectPrograms_ filters the bank's names into programs_. That vector is the map between rows
 * and program indexes, so it must be current before a row is looked up. A tap does not change the
 * program directly but queues a MIDI message through loadProgram. Without a processor the list is
 * empty and the requests do nothing.
 */
#include "AUv3GlenthProgramViewController.h"

#include <cstdio>

#include "SVGlenthProgramCell.h"
#include "foundation/HostClock.h"
#include "ui/NavigationItem.h"
#include "plugin/MidiMessage.h"

namespace {

struct CategoryRow {
    const char* name;
    const char* mark;
};

// The order must follow the Category enum, which indexes this table. An empty mark switches the
// name filter off, so All and User list their whole bank.
constexpr CategoryRow kCategories[AUv3GlenthProgramViewController::kCategoryCount] = {
    {"All", ""},   {"Key", "Key:"},   {"Strings", "Str:"}, {"Brass", "Brs:"},
    {"BL", "BL:"}, {"Synth", "Syn:"}, {"Misc", "Mis:"},    {"User", ""},
};

} // namespace

const char* AUv3GlenthProgramViewController::categoryName(int category) {
    return category >= 0 && category < kCategoryCount ? kCategories[category].name : "";
}

const char* AUv3GlenthProgramViewController::categoryMark(int category) {
    return category >= 0 && category < kCategoryCount ? kCategories[category].mark : "";
}

AUv3GlenthProgramViewController::AUv3GlenthProgramViewController(ui::TableViewStyle style) : style_(style) {}

// The table is held by shared pointers and can outlive this object, while its data source and
// delegate point back here, so both are cleared.
AUv3GlenthProgramViewController::~AUv3GlenthProgramViewController() {
    if (table_) {
        table_->setDataSource(nullptr);
        table_->setDelegate(nullptr);
    }
}

ui::TableView& AUv3GlenthProgramViewController::tableView() {
    loadViewIfNeeded();
    return *table_;
}

void AUv3GlenthProgramViewController::loadView() {
    table_ = std::make_shared<ui::TableView>(style_);
    table_->setDataSource(this);
    table_->setDelegate(this);
    setView(table_);
}

void AUv3GlenthProgramViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    table_->setBackgroundColor(ui::Color::clearColor());
    table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    navigationItem().setTitle("Program");
}

void AUv3GlenthProgramViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The category comes first because it sets bank_, which the check below compares with the
    // program's bank. A factory program brings up All, whatever category was shown before.
    setCategory(getCurrentProgramBank() == "User" ? kUser : kAll);
    // The current program's row, when the list shows its bank.
    if (!processor_ || bankNumber(bank_) != processor_->getController()->getProgram().bank)
        return;
    const long row = rowNumberinCurrentCategory(getCurrentIndex());
    if (row >= 0 && size_t(row) < numberOfRows())
        tableView().selectRowAtIndexPath(ui::IndexPath::forRow(size_t(row), 0), false,
                                         ui::TableViewScrollPosition::Middle);
}

void AUv3GlenthProgramViewController::setCategory(int category) {
    // Choosing the same category again does not reload. A caller that has changed the bank's
    // contents must reload the table itself.
    if (category == category_)
        return;
    // The bank and the category change together before the reload, since collectPrograms_ reads
    // both.
    bank_ = category == kUser ? "User" : "Factory";
    category_ = category;
    reload_();
}

void AUv3GlenthProgramViewController::setCellHeight(double height) {
    if (height == cellHeight_)
        return;
    cellHeight_ = height;
    reload_();
}

void AUv3GlenthProgramViewController::setFontSize(double size) {
    if (size == fontSize_)
        return;
    fontSize_ = size;
    reload_();
}

// Before the view is loaded there is nothing to refresh; the table reads the stored values when it
// is made.
void AUv3GlenthProgramViewController::reload_() {
    if (table_)
        table_->reloadData();
}

unsigned long AUv3GlenthProgramViewController::bankNumber(const std::string& bank) const {
    return bank == "User" ? kUserBank : 0;
}

std::string AUv3GlenthProgramViewController::getCurrentProgramBank() const {
    if (!processor_)
        return "Factory";
    return processor_->getController()->getProgram().bank == kUserBank ? "User" : "Factory";
}

unsigned long AUv3GlenthProgramViewController::getCurrentIndex() const {
    return processor_ ? processor_->getController()->getProgram().program : 0;
}

unsigned long AUv3GlenthProgramViewController::numProgramsbank(const std::string& bank) const {
    return processor_ ? processor_->getController()->numPrograms(bankNumber(bank)) : 0;
}

velmar::pelk::MacroProgramIndex AUv3GlenthProgramViewController::getMacroProgramIndex(unsigned long index,
                                                                                      const std::string& bank) const {
    return {index, bankNumber(bank)};
}

std::string AUv3GlenthProgramViewController::getProgramName(unsigned long index, const std::string& bank) const {
    return processor_ ? processor_->getController()->getProgramName(getMacroProgramIndex(index, bank)) : std::string();
}

void AUv3GlenthProgramViewController::collectPrograms_() {
    programs_.clear();
    if (!processor_ || category_ < 0 || category_ >= kCategoryCount)
        return;
    const unsigned long count = numProgramsbank(bank_);
    const std::string mark = categoryMark(category_);
    for (unsigned long i = 0; i < count; ++i)
        if (mark.empty() || getProgramName(i, bank_).rfind(mark, 0) == 0)
            programs_.push_back(i);
}

size_t AUv3GlenthProgramViewController::numberOfRows() const {
    return programs_.size();
}

unsigned long AUv3GlenthProgramViewController::indexForProgram(size_t row) const {
    // A row outside the list is returned unchanged as the index.
    return row < programs_.size() ? programs_[row] : static_cast<unsigned long>(row);
}

long AUv3GlenthProgramViewController::rowNumberinCurrentCategory(unsigned long index) const {
    for (size_t row = 0; row < programs_.size(); ++row)
        if (programs_[row] == index)
            return long(row);
    return -1;
}

void AUv3GlenthProgramViewController::scrollToProgramIfVisible(unsigned long index) {
    // Unlike tableView(), this does not load the view: a list that has not been shown has nothing
    // to scroll.
    if (!table_)
        return;
    const long row = rowNumberinCurrentCategory(index);
    if (row >= 0 && size_t(row) < numberOfRows())
        table_->selectRowAtIndexPath(ui::IndexPath::forRow(size_t(row), 0), true, ui::TableViewScrollPosition::Middle);
}

bool AUv3GlenthProgramViewController::loadProgram(unsigned long index, const std::string& bank) {
    if (!processor_)
        return false;
    velmar::pelk::MidiMessage message =
        velmar::pelk::MidiMessage::programChange(1, int(bankNumber(bank)), int(index));
    message.setTime(fnd::hostTime());
    // Success means the message is queued, not that the program has changed. The time stamp is
    // taken now, and the message on stderr counts programs from 1 as the list does.
    if (processor_->getMidiRequests().push(message))
        return true;
    std::fprintf(stderr, "Glenth: the program change to %lu could not be sent (MIDI queue full)\n", index + 1);
    return false;
}

// The row serves directly as the program index. That holds for the user bank because its category
// has no mark, so row and index are the same number.
void AUv3GlenthProgramViewController::removeProgram(size_t row, const std::string&) {
    if (processor_)
        processor_->getController()->removeProgram({row, kUserBank});
}

bool AUv3GlenthProgramViewController::itemRemoved(const ui::IndexPath& path) {
    if (bank_ == "Factory")
        return false;
    removeProgram(path.row, bank_);
    return true;
}

size_t AUv3GlenthProgramViewController::numberOfRowsInSection(ui::TableView&, size_t) {
    // The names are read again on each count, so programs added, renamed or deleted since the last
    // one are taken into account.
    collectPrograms_();
    return programs_.size();
}

std::shared_ptr<ui::TableViewCell> AUv3GlenthProgramViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                         const ui::IndexPath& path) {
    // The cast gives null both when no cell is waiting for reuse and when it is of another type; a
    // new cell is made in either case.
    auto cell = std::dynamic_pointer_cast<SVGlenthProgramCell>(
        table.dequeueReusableCellWithIdentifier(SVGlenthProgramCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<SVGlenthProgramCell>();
    const unsigned long index = indexForProgram(path.row);
    char number[16];
    // Numbers start at 1 and refer to the place in the bank, not the row: index 9 shows as "010 "
    // even in the second row of a category.
    std::snprintf(number, sizeof number, "%03lu ", index + 1);
    cell->setFontSize(fontSize_);
    cell->setTitle(number + getProgramName(index, bank_));
    return cell;
}

bool AUv3GlenthProgramViewController::canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return bank_ == "User";
}

void AUv3GlenthProgramViewController::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                                                         const ui::IndexPath& path) {
    // The program is removed from the bank before the table drops its row, so the count the table
    // asks for afterwards already lacks it. For the factory bank itemRemoved refuses and nothing
    // happens.
    if (style != ui::TableViewCellEditingStyle::Delete || !itemRemoved(path))
        return;
    table.deleteRowsAtIndexPaths({path}, ui::TableViewRowAnimation::Fade);
    // The programs after the deleted one move up a place, so the visible numbers must be written
    // again: after "003" goes, the former "004" becomes "003".
    table.reloadData();
    if (deletionHandler_)
        deletionHandler_();
}

void AUv3GlenthProgramViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    const unsigned long index = indexForProgram(path.row);
    if (processor_) {
        const velmar::pelk::MacroProgramIndex current = processor_->getController()->getProgram();
        // Tapping the program that is already current sends no program change. The bank is
        // compared too, because the same index exists in both banks.
        if (current.bank == bankNumber(bank_) && current.program == index)
            return;
    }
    loadProgram(index, bank_);
}
