// A view a collection view places from its layout's attributes and keeps for reuse under
// its reuse identifier once it leaves the visible area: supplementary views (section
// headers and footers), decoration views (drawn by the layout) and, derived, cells.
#pragma once

#include <string>

#include "ui/CollectionViewLayout.h"
#include "ui/View.h"

namespace ui {

class CollectionReusableView : public View {
public:
    CollectionReusableView() = default;
    explicit CollectionReusableView(const cg::Rect& frame) : View(frame) {}

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Called before the view is handed out again; resets what a data source configures.
    virtual void prepareForReuse() {}
    // Takes the frame, visibility and alpha the layout gives.
    virtual void applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes);

    void setReuseIdentifier_(std::string identifier) { reuseIdentifier_ = std::move(identifier); }

private:
    std::string reuseIdentifier_;
};

} // namespace ui
