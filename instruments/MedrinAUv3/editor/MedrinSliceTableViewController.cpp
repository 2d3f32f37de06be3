#include "MedrinSliceTableViewController.h"

void MedrinSliceTableViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(retrieveBackgroundColor());
}

void MedrinSliceTableViewController::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    if (!tableView_)
        return;
    // The platform's views have no safe-area insets: the table fills the view.
    tableView_->setFrame(view()->bounds());
}
