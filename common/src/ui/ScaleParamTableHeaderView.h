// The header of one column of the scale chooser: a centred title that shrinks to fit.
#pragma once

#include <memory>

#include "ui/Label.h"
#include "ui/View.h"

class ScaleParamTableHeaderView : public ui::View {
public:
    ScaleParamTableHeaderView();
    explicit ScaleParamTableHeaderView(const cg::Rect& frame);

    const std::shared_ptr<ui::Label>& title() const { return title_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> title_ = std::make_shared<ui::Label>();
};
