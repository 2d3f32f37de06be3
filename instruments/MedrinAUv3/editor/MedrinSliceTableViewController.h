#pragma once

// The container of a pad's slice list; the editor fills and answers the table.

#include <memory>

#include "ui/Color.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

class MedrinSliceTableViewController : public ui::ViewController {
public:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    static ui::Color retrieveBackgroundColor() { return ui::Color::systemBackgroundColor(); }

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    void setTableView(std::shared_ptr<ui::TableView> tableView) { tableView_ = std::move(tableView); }

private:
    std::shared_ptr<ui::TableView> tableView_;
};
