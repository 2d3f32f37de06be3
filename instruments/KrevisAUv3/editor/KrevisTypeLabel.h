#pragma once

// A label that answers a single tap (lifted where it began, within the label) with its
// action: the effect type labels of the Krevis panel, which open their effect picker.

#include <functional>

#include "ui/Label.h"

class KrevisTypeLabel : public ui::Label {
public:
    using Action = std::function<void(KrevisTypeLabel&)>;

    explicit KrevisTypeLabel(const cg::Rect& frame);

    void setTapAction(Action action) { action_ = std::move(action); }

    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

private:
    Action action_;
    bool tracking_ = false;
};
