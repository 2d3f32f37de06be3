// The Locations picker of Move and Copy: the places items can go (only "Local", the
// extension's documents folder); a tap opens the destination browser there.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/TableView.h"
#include "ui/ViewController.h"

class SVFinderDestination2ViewController : public ui::ViewController,
                                           public ui::TableViewDataSource,
                                           public ui::TableViewDelegate {
public:
    // `destPath` is the opener's root folder (kept, not consulted).
    SVFinderDestination2ViewController(std::vector<std::string> sourceURLs, std::string destPath);

    bool copying() const { return copying_; }
    void setCopying(bool copying) { copying_ = copying; }
    const std::vector<std::string>& sourceURLs() const { return sourceURLs_; }
    const std::vector<std::string>& locations() const { return locations_; }
    const std::string& prompt() const { return prompt_; }
    // Called once when the picker closes without a result (cancelled or taken away).
    void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }

    // "Copy kick.wav to", "Move 3 files to".
    static std::string promptFor(const std::vector<std::string>& sources, bool copying);

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;
    void cancelButtonPushed();
    void selectRow(size_t row);
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    size_t numberOfRowsInSection(ui::TableView&, size_t) override { return locations_.size(); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override { selectRow(path.row); }

private:
    std::vector<std::string> sourceURLs_;
    std::string destPath_;
    bool copying_ = false;
    std::vector<std::string> locations_{"Local"};
    std::string prompt_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Label> promptLabel_;
    std::function<void()> onClose_;
};
