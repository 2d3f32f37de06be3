#include "ui/SRVImageListView.h"

#include <algorithm>

void SRVImageListView::setup()
{
    SRVView::setup();
    setupImageListView();
}

void SRVImageListView::setupWithCoder(const fnd::Value& coder)
{
    SRVView::setupWithCoder(coder);
    setupImageListView();
}

void SRVImageListView::setupWithFrame(const cg::Rect& frame)
{
    SRVView::setupWithFrame(frame);
    setupImageListView();
}

void SRVImageListView::setupImageListView()
{
    currentState_ = 0;
    imageView_ = std::make_shared<ui::ImageView>(bounds());
    addSubview(imageView_);
}

uint64_t SRVImageListView::numberOfStates() const { return std::max<uint64_t>(stateImages_.size(), 1); }

void SRVImageListView::setStateImages(std::vector<SRVStateImage> images)
{
    stateImages_ = std::move(images);
    if (stateImages_.empty()) {
        // Nothing to show: back to the first state with an empty picture.
        currentState_ = 0;
        imageView_->setImage(nullptr);
        return;
    }
    if (currentState_ >= stateImages_.size())
        currentState_ = stateImages_.size() - 1;
    updateImage();
}

void SRVImageListView::setCurrentState(uint64_t state)
{
    if (state == currentState_ || state >= stateImages_.size())
        return;
    currentState_ = state;
    updateImage();
}

void SRVImageListView::updateImage()
{
    if (currentState_ >= stateImages_.size())
        return;
    const SRVStateImage& entry = stateImages_[currentState_];
    if (const auto* image = std::get_if<std::shared_ptr<ui::Image>>(&entry)) {
        if (*image)
            imageView_->setImage(*image);
    } else if (const auto* source = std::get_if<std::shared_ptr<SMImageSource>>(&entry)) {
        if (*source)
            imageView_->setImage((*source)->image());
    }
}
