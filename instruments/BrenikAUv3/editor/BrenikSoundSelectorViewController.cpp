/*
 * Creates the selector, points it at the engine's current performance and refits it on each layout
 * pass.
 */
#include "BrenikSoundSelectorViewController.h"

#include <algorithm>

void BrenikSoundSelectorViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::colorWithWhite(0.08, 1));
    selector_ = std::make_shared<BrenikSoundSelector>(view()->bounds());
    selector_->setPlugin(plugin_);
    // Three columns leave each name its whole width.
    selector_->setNumberOfColumns(kColumns);
    view()->addSubview(selector_);
    // The card and performance that play now.
    if (const auto engine = BrenikSoundSelector::engineOf(plugin_)) {
        int bank = 0, index = 0;
        engine->getCurrentPerformance(bank, index);
        // A negative bank or index, meaning no current one, becomes 0, so the first entry is
        // chosen.
        selector_->setCard(std::max(bank, 0));
        selector_->setSound(std::max(index, 0));
    }
    selector_->updateUI();
}

void BrenikSoundSelectorViewController::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    if (!selector_)
        return;
    selector_->setFrame(view()->bounds().insetBy(8, 8));
    // Refills the list after the new frame, since cell sizes follow the bounds, and before the
    // selection, which searches that list.
    selector_->updateUI();
    selector_->resetScrollPosition();
}
