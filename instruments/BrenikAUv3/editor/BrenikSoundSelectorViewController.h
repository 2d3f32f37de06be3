#pragma once

// A popover holding the sound selector over the current card, its selection on the
// performance that plays; the editor opens it where the host asks for the selector.

#include <memory>

#include "BrenikSoundSelector.h"
#include "ui/ViewController.h"

class BrenikSoundSelectorViewController : public ui::ViewController {
public:
    static constexpr double kWidth = 600, kHeight = 240;
    static constexpr int kColumns = 3;

    explicit BrenikSoundSelectorViewController(BrenikPlugin* plugin) : plugin_(plugin) {}

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    cg::Size preferredContentSize() const override { return {kWidth, kHeight}; }
    const std::shared_ptr<BrenikSoundSelector>& selector() const { return selector_; }

private:
    BrenikPlugin* plugin_ = nullptr;
    std::shared_ptr<BrenikSoundSelector> selector_;
};
