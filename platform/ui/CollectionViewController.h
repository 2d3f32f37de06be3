// A view controller whose view is a collection view with the layout it was made with,
// and which is that view's data source and delegate.
#pragma once

#include <memory>

#include "ui/CollectionView.h"
#include "ui/ViewController.h"

namespace ui {

class CollectionViewController : public ViewController,
                                 public CollectionViewDataSource,
                                 public CollectionViewDelegate {
public:
    explicit CollectionViewController(std::shared_ptr<CollectionViewLayout> layout);
    ~CollectionViewController() override;

    // Loads the view when needed.
    std::shared_ptr<CollectionView> collectionView();
    const std::shared_ptr<CollectionViewLayout>& collectionViewLayout() const { return layout_; }

    void loadView() override;

    size_t numberOfItemsInSection(CollectionView&, size_t) override { return 0; }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView&, const IndexPath&) override { return nullptr; }

private:
    std::shared_ptr<CollectionViewLayout> layout_;
    std::weak_ptr<CollectionView> collectionView_;
};

} // namespace ui
