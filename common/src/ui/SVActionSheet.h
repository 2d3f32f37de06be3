// A bottom sheet of titled actions over a dimmed screen: a box with curved corners holding
// an optional title and message and one row per action (destructive ones in red), and a
// separate cancel button below it. Only the cancel button closes the sheet by itself; an
// action's closure closes it when it is done.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/ViewController.h"

struct SVActionSheetConfiguration {
    std::string cancelButtonTitle = "Cancel";
    ui::Color tintColor{0.0, 0.478, 1.0, 1.0};
    ui::Color infoColor = ui::Color::colorWithWhite(0.67);
    double titleFontSize = 15;
    double messageFontSize = 14;
    double alertFontSize = 17;
    double cancelFontSize = 17;
    double viewPadding = 16;
    double seperationPadding = 10;
    double bottomPadding = 0;
    double contentPadding = 0;
    double elementHeight = 45;
};

class SVAlertAction {
public:
    SVAlertAction(std::optional<std::string> title, std::shared_ptr<ui::Image> icon, std::function<void()> action)
        : title_(std::move(title)), icon_(std::move(icon)), action_(std::move(action)) {}
    const std::optional<std::string>& title() const { return title_; }
    const std::shared_ptr<ui::Image>& icon() const { return icon_; }
    const std::function<void()>& action() const { return action_; }
    bool destructive() const { return destructive_; }
    void setDestructive(bool destructive) { destructive_ = destructive; }

private:
    std::optional<std::string> title_;
    std::shared_ptr<ui::Image> icon_;
    std::function<void()> action_;
    bool destructive_ = false;
};

class SVActionSheet : public ui::ViewController {
public:
    SVActionSheet() = default;
    SVActionSheet(std::optional<std::string> title, std::optional<std::string> message)
        : alertTitle_(std::move(title)), message_(std::move(message)) {}

    void addWithAction(std::shared_ptr<SVAlertAction> action) { actions_.push_back(std::move(action)); }
    // Builds the sheet and presents it over `presenter`.
    void showIn(ui::ViewController& presenter);
    void dismissSheet();

    const SVActionSheetConfiguration& configuration() const { return configuration_; }
    const std::vector<std::shared_ptr<SVAlertAction>>& actions() const { return actions_; }
    // The row buttons in the order of their actions (actions without a title have none).
    const std::vector<std::shared_ptr<ui::Button>>& rowButtons() const { return rowButtons_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }

    void viewWillLayoutSubviews() override;

private:
    void build_();

    SVActionSheetConfiguration configuration_;
    std::optional<std::string> alertTitle_;
    std::optional<std::string> message_;
    std::vector<std::shared_ptr<SVAlertAction>> actions_;
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::View> box_;
    std::shared_ptr<ui::Button> cancelButton_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> messageLabel_;
    std::vector<std::shared_ptr<ui::View>> separators_;
    std::vector<std::shared_ptr<ui::Button>> rowButtons_;
};
