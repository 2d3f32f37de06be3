// A message with buttons, presented over the screen. Tapping an action's button (or
// triggerAction) dismisses the alert and then runs the action's handler.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ViewController.h"

namespace ui {

// Cancel is drawn bold and placed last; Destructive gets a red title.
enum class AlertActionStyle { Default, Cancel, Destructive };
// Decides only where the panel sits, near the bottom or in the middle; the buttons look and order
// the same in both.
enum class AlertControllerStyle { ActionSheet, Alert };

// Title, style and handler are fixed at construction, and only the enabled flag changes later. The
// list of actions, the preferred action and a handler waiting for the dismissal can all share one
// object.
class AlertAction {
public:
    using Handler = std::function<void(AlertAction&)>;

    AlertAction(std::string title, AlertActionStyle style, Handler handler)
        : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}
    // Without a handler the action still dismisses the alert, and nothing runs afterwards.
    static std::shared_ptr<AlertAction> actionWithTitle(std::string title, AlertActionStyle style, Handler handler = {})
    {
        return std::make_shared<AlertAction>(std::move(title), style, std::move(handler));
    }

    const std::string& title() const { return title_; }
    AlertActionStyle style() const { return style_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    const Handler& handler() const { return handler_; }

private:
    std::string title_;
    AlertActionStyle style_ = AlertActionStyle::Default;
    Handler handler_;
    bool enabled_ = true;
};

// An alert object answers a single choice, since nothing clears triggered_ once it is set. Actions
// are best added before the view loads, because each later one makes it build again.
class AlertController : public ViewController {
public:
    AlertController(std::optional<std::string> title, std::optional<std::string> message, AlertControllerStyle style);
    static std::shared_ptr<AlertController> alertControllerWithTitle(std::optional<std::string> title,
                                                                     std::optional<std::string> message,
                                                                     AlertControllerStyle style);

    const std::optional<std::string>& message() const { return message_; }
    AlertControllerStyle preferredStyle() const { return style_; }
    void addAction(std::shared_ptr<AlertAction> action);
    const std::vector<std::shared_ptr<AlertAction>>& actions() const { return actions_; }
    const std::shared_ptr<AlertAction>& preferredAction() const { return preferred_; }
    // Affects only the bold font. The action is matched by pointer while the buttons are built, so
    // setting it later does not restyle a loaded view.
    void setPreferredAction(std::shared_ptr<AlertAction> action) { preferred_ = std::move(action); }

    // What a tap on the action's button does. Only the first enabled action tapped
    // counts; false otherwise.
    bool triggerAction(size_t index);
    // The button showing an action, once the view is loaded.
    std::shared_ptr<Button> buttonForAction(size_t index) const;

    void loadView() override;
    void viewWillLayoutSubviews() override;

private:
    std::optional<std::string> titleText_;
    std::optional<std::string> message_;
    AlertControllerStyle style_ = AlertControllerStyle::Alert;
    std::vector<std::shared_ptr<AlertAction>> actions_;
    std::shared_ptr<AlertAction> preferred_;
    // The panel, labels and buttons are created by loadView, so layout depends on it having run.
    std::shared_ptr<View> panel_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    // Parallel to actions_ as it stood when the view was built: the same index means the same
    // action.
    std::vector<std::shared_ptr<Button>> buttons_;
    bool triggered_ = false;
};

} // namespace ui
