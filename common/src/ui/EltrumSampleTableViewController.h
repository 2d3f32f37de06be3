// The mix browser of the Eltrum drum machine, with its sample categories as
// section titles.
#pragma once

#include "ui/AUv3MixBrowserTableViewController.h"

class EltrumSampleTableViewController : public AUv3MixBrowserTableViewController {
public:
    std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, size_t section) override;
};
