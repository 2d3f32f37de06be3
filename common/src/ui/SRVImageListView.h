// Shows one image of a list, chosen by a state index. Entries are images or objects
// that supply their image.
#pragma once

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "ui/ImageView.h"
#include "ui/SMImageSource.h"
#include "ui/SRVView.h"

using SRVStateImage = std::variant<std::shared_ptr<ui::Image>, std::shared_ptr<SMImageSource>>;

class SRVImageListView : public SRVView {
public:
    using SRVView::SRVView;

    void setup() override;
    void setupWithCoder(const fnd::Value& coder) override;
    void setupWithFrame(const cg::Rect& frame) override;

    const std::vector<SRVStateImage>& stateImages() const { return stateImages_; }
    void setStateImages(std::vector<SRVStateImage> images);
    uint64_t currentState() const { return currentState_; }
    void setCurrentState(uint64_t state);
    uint64_t numberOfStates() const;
    void updateImage();

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }

private:
    void setupImageListView();

    std::vector<SRVStateImage> stateImages_;
    uint64_t currentState_ = 0;
    std::shared_ptr<ui::ImageView> imageView_;
};
