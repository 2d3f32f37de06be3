// The mix browser of the Cadrix drum machine: the drum-sample categories as
// section titles, and a wider popover for its eight lanes.
#pragma once

#include "ui/AUv3MixBrowserTableViewController.h"

class CadrixSampleTableViewController : public AUv3MixBrowserTableViewController {
public:
    cg::Size preferredContentSize() const override { return {700, 500}; }
    std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, size_t section) override;
};
