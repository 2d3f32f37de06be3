/*
 * Creates the collection view on demand, serves as its data source and delegate, and detaches from
 * it on destruction.
 */
#include "ui/CollectionViewController.h"

namespace ui {

CollectionViewController::CollectionViewController(std::shared_ptr<CollectionViewLayout> layout)
    : layout_(std::move(layout))
{
}

CollectionViewController::~CollectionViewController()
{
    // The view may outlive its controller in a view tree.
    if (auto view = collectionView_.lock()) {
        view->setDelegate(nullptr);
        view->setDataSource(nullptr);
    }
}

std::shared_ptr<CollectionView> CollectionViewController::collectionView()
{
    // loadView sets collectionView_, so this comes before the lock.
    loadViewIfNeeded();
    return collectionView_.lock();
}

void CollectionViewController::loadView()
{
    auto view = std::make_shared<CollectionView>(cg::Rect{0, 0, 320, 480}, layout_);
    collectionView_ = view;
    view->setDataSource(this);
    view->setDelegate(this);
    // Until here the local pointer alone owns the view, since collectionView_ is weak.
    setView(view);
}

} // namespace ui
