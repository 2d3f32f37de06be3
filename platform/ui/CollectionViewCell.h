// An item of a collection view: a content view for the item's subviews, and the highlight
// (while a finger rests on it) and selection states the collection view sets.
#pragma once

#include <memory>

#include "ui/CollectionReusableView.h"

namespace ui {

class CollectionViewCell : public CollectionReusableView {
public:
    CollectionViewCell();
    explicit CollectionViewCell(const cg::Rect& frame);

    // Fills the cell; subviews of the item go here.
    const std::shared_ptr<View>& contentView() const { return contentView_; }

    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<View> contentView_;
    bool highlighted_ = false;
    bool selected_ = false;
};

} // namespace ui
