/*
 * Builds a cell around a single content view and switches its highlight and selection off for
 * reuse.
 */
#include "ui/CollectionViewCell.h"

namespace ui {

CollectionViewCell::CollectionViewCell() : CollectionViewCell(cg::Rect{}) {}

CollectionViewCell::CollectionViewCell(const cg::Rect& frame) : CollectionReusableView(frame)
{
    contentView_ = std::make_shared<View>(bounds());
    addSubview(contentView_);
}

void CollectionViewCell::prepareForReuse()
{
    // Goes through the virtual setters, so subclass overrides run too.
    setHighlighted(false);
    setSelected(false);
}

void CollectionViewCell::layoutSubviews()
{
    CollectionReusableView::layoutSubviews();
    contentView_->setFrame(bounds());
}

} // namespace ui
