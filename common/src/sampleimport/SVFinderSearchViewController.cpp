// The search of the file browser.
#include "foundation/DispatchQueue.h"
#include "sampleimport/SVFinderCellView.h"
#include "sampleimport/SVSampleImportScreens.h"
#include "ui/BarButtonItem.h"

// The base sets up the table first; the field is added after it. Each edit runs
// updateSearchResults with the whole text of the field, not just the change.
void SVFinderSearchViewController::viewDidLoad() {
    SVFinderViewController::viewDidLoad();
    searchField_ = std::make_shared<ui::TextField>(cg::Rect{0, 0, view()->bounds().width(), 36});
    searchField_->setPlaceholder("Search");
    // The field belongs to this screen, so the closure holds the screen weakly. Casting an empty
    // pointer gives an empty one, so an edit after the screen has gone is ignored.
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    searchField_->addTarget(
        [weakSelf](ui::Control&) {
            if (auto self = std::static_pointer_cast<SVFinderSearchViewController>(weakSelf.lock()))
                self->updateSearchResults(self->searchField_->text());
        },
        ui::ControlEvents::EditingChanged);
    view()->addSubview(searchField_);
}

void SVFinderSearchViewController::updateBarItems() {
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::itemWithSystemItem(
        ui::BarButtonSystemItem::Cancel, [weakSelf](ui::BarButtonItem&) {
            if (auto self = std::static_pointer_cast<SVFinderSearchViewController>(weakSelf.lock()))
                self->searchBarCancelButtonClicked();
        }));
}

void SVFinderSearchViewController::viewDidAppear(bool animated) {
    SVFinderViewController::viewDidAppear(animated);
    // The keyboard shows a moment after the screen has come on.
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    // The screen may be dismissed within this tenth of a second, hence the weak pointer and the
    // check inside.
    fnd::DispatchQueue::main().after(0.1, [weakSelf] {
        if (auto self = std::static_pointer_cast<SVFinderSearchViewController>(weakSelf.lock()))
            if (self->searchField_)
                self->searchField_->becomeFirstResponder();
    });
}

void SVFinderSearchViewController::viewWillLayoutSubviews() {
    SVFinderViewController::viewWillLayoutSubviews();
    const cg::Rect b = view()->bounds();
    if (searchField_)
        searchField_->setFrame({0, 0, b.width(), 36});
    // The table starts right below the field: in a view 480 high it is 444 high.
    if (tableView())
        tableView()->setFrame({0, 36, b.width(), b.height() - 36});
}

void SVFinderSearchViewController::reloadDatasource() {
    // Results keep the recursive listing's order whatever the opener's sort setting.
    master_ = finder::searchCandidates(path(), availableExtensions());
}

void SVFinderSearchViewController::updateSearchResults(const std::string& text) {
    // Filtering starts from master_ each time, not from the rows on show, so shortening "kick" to
    // "ki" brings back rows that the longer text had removed. Without a value from filterByName,
    // the present rows stay as they are.
    if (auto matches = finder::filterByName(master_, text)) {
        setDatasource(std::move(*matches));
        if (tableView())
            tableView()->reloadData();
    }
}

void SVFinderSearchViewController::searchBarCancelButtonClicked() { finderui::dismissScreen(*this); }

void SVFinderSearchViewController::configureCell(SVFinderCellView& cell, const finder::Item& item) {
    // The base has to write the detail text first, because the folder is appended to what is
    // there. With a detail of "12 KB" and the subpath "Drums", the row reads "12 KB in Drums"; on
    // a reused cell an old suffix would otherwise stay and grow.
    SVFinderViewController::configureCell(cell, item);
    if (!item.subpath.empty() && cell.detailTextLabel())
        cell.detailTextLabel()->setText(cell.detailTextLabel()->text() + " in " + item.subpath);
}

void SVFinderSearchViewController::configureAccessory(SVFinderCellView& cell, size_t) {
    cell.setAccessoryView(nullptr);
}

void SVFinderSearchViewController::selectRow(size_t row) {
    // The search stays open and the chosen path of the opener does not change.
    if (row < datasource().size())
        postFileSelected_(datasource()[row].path);
}
